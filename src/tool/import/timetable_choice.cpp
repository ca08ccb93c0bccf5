// A time is the earliest whole second the run with its margin allows, as `timing` gives the
// earliest feasible time: a section has its margin and less than a second more.
#include "tool/import/timetable_choice.h"

#include <fmt/format.h>

#include <cmath>

#include "base/text_encoding.h"
#include "tool/check/timetable_warnings.h"
#include "tool/timing/running_times.h"

namespace scenario {

int stationDwell(std::size_t i, std::size_t count) {
    // A single station (count 1) is the start and takes 1 s.
    if (i == 0) return 1;
    return i + 1 == count ? 0 : 30;
}

bool chooseTimetable(const ScenarioBuild& build, const TimetableRequest& request,
                     std::vector<std::int32_t>& times, std::string& error) {
    const timing::Timing t = timing::timeBuild(build, request.stock);
    // The first stop's time is the clock, and each section then appends its `to` stop's time,
    // counted from times.back(), so the result follows the order of the sections.
    times.assign(t.stops.empty() ? 0 : 1, request.clock);
    for (const timing::Section& section : t.sections) {
        const timing::Stop& from = t.stops[static_cast<std::size_t>(section.from)];
        const timing::Stop& to = t.stops[static_cast<std::size_t>(section.to)];
        // With no fastest run the train cannot cover the section, and the error gives the
        // section's note and, when known, the stall position in km.
        if (!section.minimum) {
            error = fmt::format("the train cannot run from {} to {}: {}{}",
                                utf8FromWindows1252(from.name), utf8FromWindows1252(to.name),
                                section.note,
                                section.stall ? fmt::format(" at {:.3f} km", *section.stall / 1000)
                                              : std::string());
            return false;
        }
        // Example: a 100.2 s fastest run with a 5 % margin gives 105.21 s, which rounds up to 106;
        // adding the 30 s dwell at a middle stop puts it 136 s after the previous time.
        const double run = *section.minimum * (1 + request.marginPercent / 100);
        const int dwell = stationDwell(static_cast<std::size_t>(section.to), t.stops.size());
        const double time = times.back() + std::ceil(run) + dwell;
        // A time at or past timing::kDay is refused rather than wrapped to the next day.
        if (time >= timing::kDay) {
            error = fmt::format(
                "the timetable would reach {} after midnight; start earlier than {} (--clock)",
                utf8FromWindows1252(to.name), clockText(request.clock));
            return false;
        }
        times.push_back(static_cast<std::int32_t>(time));
    }
    return true;
}

}  // namespace scenario
