// The imported train's timetable against `scenario timing` of the written files: each section
// gets its fastest run plus the margin, to the second, with the stock that timing would take.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tool/import/track_fixture.h"
#include "tool/tool_runner.h"

namespace scenario {
namespace {

using namespace scenario::testing;

// 6 km with a climb and a curve, three stations.
std::string trackWithThreeStations() {
    // The pieces total 6000 m. Stations at 500, 2800 and 5600 m give two sections.
    TrackDrawing drawing;
    drawing.straight(1500).climb(15).arc(700, 1500).climb(-10).straight(3000);
    const std::vector<GeoPoint> points = onGlobe(drawing.points());
    const auto at = [&](std::size_t metre) { return points[metre / 5]; };
    return gpxText({points}, {{"ALFA", at(500).lat, at(500).lon},
                              {"BETA", at(2800).lat, at(2800).lon},
                              {"GAMMA", at(5600).lat, at(5600).lon}});
}

// Imports the three-station track as Linea, train 1, into `out` without `--json`. `extra` options
// follow the fixed ones.
ToolRun importIn(const TempDir& dir, std::vector<std::string> extra = {}) {
    writeFile(dir.path / "line.gpx", trackWithThreeStations());
    std::vector<std::string> arguments = {"import",  "line.gpx", "--name", "Linea",
                                          "--train", "1",        "--out",  "out"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runTool(dir.path, arguments);
}

// `scenario timing` of the written files, run where the import ran.
nlohmann::json timingOf(const TempDir& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"timing", "out/Linea_linea.txt", "out/Linea_1-.txt",
                                          "--json"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const ToolRun run = runTool(dir.path, arguments);
    // An expectation, because gtest's fatal assertions cannot be used in a function that returns a
    // value.
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

// A stock with a third of the default power: every run takes longer.
const char* const kWeakStock = "{\"power_kw\": 1000}";

TEST(ImportTimetable, EachSectionGetsItsFastestRunPlusTheMarginAsTimingFindsIt) {
    const std::vector<std::string> givenStock = {"--stock", "weak.json"};
    const struct {
        const char* name;
        std::vector<std::string> margin;
        std::vector<std::string> stock;  // to import with, and to time the written files with
        double percent;
        bool stockBeside;  // the stock file stands in DIR, where timing finds it unasked
    } cases[] = {
        {"defaults", {}, {}, 7, false},
        {"margin 20", {"--margin", "20"}, {}, 20, false},
        {"no margin", {"--margin", "0"}, {}, 0, false},
        {"stock given", {}, givenStock, 7, false},
        {"stock beside the files", {}, {}, 7, true},
    };
    // Set by the "defaults" case. It comes first in `cases`, so the stock cases that follow can
    // compare against it.
    double defaultRun = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path / "weak.json", kWeakStock);
        // The stock is placed in `out` before the import runs. Timing is later called without
        // `--stock`, so that stock is timed only if timing finds it by its name.
        if (c.stockBeside) {
            fs::create_directories(dir.path / "out");
            writeFile(dir.path / "out" / "Linea_1.stock.json", kWeakStock);
        }
        std::vector<std::string> options = c.margin;
        options.insert(options.end(), c.stock.begin(), c.stock.end());
        const ToolRun run = importIn(dir, options);
        ASSERT_EQ(run.status, 0) << run.err;

        // The margin is passed as `std::to_string` of a double, for example "7.000000".
        std::vector<std::string> check = {
            "check",    "out/Linea_linea.txt",     "out/Linea_1-.txt", "--timing",
            "--margin", std::to_string(c.percent), "-Werror"};
        check.insert(check.end(), c.stock.begin(), c.stock.end());
        const ToolRun checked = runTool(dir.path, check);
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_EQ(checked.err, "");

        const nlohmann::json timing = timingOf(dir, c.stock);
        ASSERT_EQ(timing["sections"].size(), 2u) << timing.dump();
        for (const nlohmann::json& s : timing["sections"]) {
            const double minimum = s["minimum"].get<double>();
            const double scheduled = s["scheduled"].get<double>();
            // The margin, rounded up to the whole second.
            EXPECT_GE(scheduled, minimum * (1 + c.percent / 100)) << s.dump();
            EXPECT_LT(scheduled, minimum * (1 + c.percent / 100) + 1) << s.dump();
        }
        // With no `--clock`, the first stop departs at 8:00:00, which is 28800 s.
        EXPECT_EQ(timing["stops"][0]["departure"], 8 * 3600);
        // The weak stock was the one timed: its runs are the longer.
        const double firstRun = timing["sections"][0]["minimum"].get<double>();
        if (std::string(c.name) == "defaults") defaultRun = firstRun;
        if (!c.stock.empty() || c.stockBeside) {
            // A weaker stock must make the first section over 10 s slower than the default one.
            EXPECT_GT(firstRun, defaultRun + 10);
        }
    }
}

TEST(ImportTimetable, TheClockMovesTheStartAndEveryTimeAfterIt) {
    TempDir early, late;
    ASSERT_EQ(importIn(early).status, 0);
    const ToolRun run = importIn(late, {"--clock", "9:30:15"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string train = readFile(late.path / "out" / "Linea_1-.txt");
    EXPECT_NE(train.find("orologio,    9   30   15\r\n"), std::string::npos) << train;
    const nlohmann::json a = timingOf(early)["stops"], b = timingOf(late)["stops"];
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), a.size());
    // 9:30:15 minus the default 8:00:00 is 1 h 30 min 15 s, 5415 s.
    const int shift = 3600 + 30 * 60 + 15;
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i]["arrival"].get<int>(), a[i]["arrival"].get<int>() + shift);
        // The last stop has no departure to compare.
        if (i + 1 < a.size()) {
            EXPECT_EQ(b[i]["departure"].get<int>(), a[i]["departure"].get<int>() + shift);
        }
    }
}

TEST(ImportTimetable, RefusesWhatCannotBeTimedAndWritesNothing) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        const char* says;
    } cases[] = {
        {"hour 25", {"--clock", "25:00:00"}, "--clock"},
        {"no seconds", {"--clock", "8:00"}, "--clock"},
        {"minute 60", {"--clock", "08:60:00"}, "--clock"},
        {"one-digit minutes", {"--clock", "8:5:00"}, "--clock"},
        {"letters", {"--clock", "ab:cd:ef"}, "--clock"},
        {"midnight, read as no time", {"--clock", "00:00:00"}, "--clock"},
        {"past midnight", {"--clock", "23:58:00"}, "after midnight"},
        {"a train that stalls", {"--stock", "stall.json"}, "cannot run from ALFA to BETA"},
        {"a refused stock", {"--stock", "missing.json"}, "cannot read missing.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Written in every case, but only the stalling case names it.
        writeFile(dir.path / "stall.json", "{\"power_kw\": 50, \"max_force_kn\": 20}");
        const ToolRun run = importIn(dir, c.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A refused import must leave no `out` directory at all.
        EXPECT_FALSE(fs::exists(dir.path / "out"));
    }
}

}  // namespace
}  // namespace scenario
