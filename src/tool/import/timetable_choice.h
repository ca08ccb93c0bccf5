// The imported train's timetable from the running-time model: each section's fastest run under
// the limits and gradients, plus a margin, and the stops' dwell, as `scenario timing` times it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/track_model.h"
#include "tool/import/import_options.h"
#include "tool/timing/stock.h"

namespace scenario {

struct TimetableRequest {
    timing::Stock stock;
    double marginPercent = kDefaultMargin;  // over each section's fastest run
    std::int32_t clock = kDefaultClock;
};

// The dwell of station `i` of `count`: a second at the start (so that the train departs, not
// passes), 30 s at each stop on the way, none at the end.
int stationDwell(std::size_t i, std::size_t count);

// Each station's time for the train file, seconds of the day: the departure at the start (the
// clock) and at the stops on the way, the arrival at the end; each the fastest run plus the
// margin, rounded up to the second, and the dwell after the one before. `build` is the line
// compiled with
// the train file's stations; their times in it are not read. False with `error` set when the
// train cannot run a section or the timetable would pass midnight.
bool chooseTimetable(const ScenarioBuild& build, const TimetableRequest& request,
                     std::vector<std::int32_t>& times, std::string& error);

}  // namespace scenario
