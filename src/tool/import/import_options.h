// What scenario import is asked for: a header alone, since the import itself is not in every
// build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace scenario {

// The timetable's defaults: each section's fastest run plus 7 per cent, the train starting at 8.
inline constexpr double kDefaultMargin = 7;
inline constexpr std::int32_t kDefaultClock = 8 * 3600;

struct ImportOptions {
    std::string track;
    std::string scenarioName;
    std::string trainNumber;
    std::string outDirectory = ".";
    int speed = 100;
    bool json = false;
    // OpenStreetMap input: two stations' names, or a route relation's id or name.
    std::string from;
    std::string to;
    std::string relation;
    // Heights for a track without them: a table of route metres, or a folder of SRTM tiles.
    std::string elevationTable;
    std::string demDirectory;
    // The timetable: the stock file (else the one `timing` would find beside the files written),
    // the margin over the fastest run in per cent, and the start, seconds of the day.
    std::optional<std::string> stockFile;
    double margin = kDefaultMargin;
    std::int32_t clock = kDefaultClock;
};

}  // namespace scenario
