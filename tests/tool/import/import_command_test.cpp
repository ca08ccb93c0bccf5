// scenario import against tracks of known geometry: the compiled plan must stay on them, the
// files must check clean, and bad input must be refused with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "tool/check/compile_session.h"
#include "tool/import/track_fixture.h"
#include "tool/tool_runner.h"

namespace scenario {
namespace {

using namespace scenario::testing;

// One import run and what it reported. `report` is parsed only from a run that exited 0, so after
// a refusal it stays an empty JSON value and must not be read.
struct Imported {
    ToolRun run;
    nlohmann::json report;
};

// Writes `text` into `dir` as `file` and imports it as scenario Linea, train 1, into `out`, with a
// JSON report on stdout. `extra` options go after the fixed ones.
Imported importTrack(const TempDir& dir, const std::string& file, const std::string& text,
                     std::vector<std::string> extra = {}) {
    writeFile(dir.path / file, text);
    std::vector<std::string> arguments = {"import", file,    "--name", "Linea", "--train",
                                          "1",      "--out", "out",    "--json"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Imported imported{runTool(dir.path, arguments), {}};
    // Only a successful run prints JSON; parsing the error output of a refused import would throw
    // instead of letting the test check the status and message.
    if (imported.run.status == 0) imported.report = nlohmann::json::parse(imported.run.out);
    return imported;
}

// Checks the two files that an import named Linea with train 1 writes, from inside `out`.
// `-Werror` turns any warning into a failing status, and stderr must also be empty, so warnings
// fail twice over.
void expectChecksClean(const TempDir& dir) {
    const ToolRun checked =
        runTool(dir.path / "out", {"check", "Linea_linea.txt", "Linea_1-.txt", "-Werror"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
}

TEST(ImportCommand, PlanFollowsTracksOfKnownGeometry) {
    // The arc radius whose curvature is 0.003 per metre, about 333.3 m.
    const double classSix = 1 / 0.003;
    const struct {
        const char* name;
        TrackDrawing drawing;
        double bound;  // m of lateral deviation
    } cases[] = {
        {"straight", TrackDrawing().straight(3000), 0.5},
        {"class 6 arc", TrackDrawing().straight(500).arc(classSix, 600).straight(500), 1},
        {"class 1 arc", TrackDrawing().straight(500).arc(10000, 2000).straight(500), 1},
        {"arc of 333 m", TrackDrawing().straight(500).arc(-333, 600).straight(500), 1},
        {"arc of 700 m", TrackDrawing().straight(500).arc(700, 900).straight(500), 5},
        {"arc of 2000 m", TrackDrawing().straight(500).arc(-2000, 1500).straight(500), 5},
        {"clothoid into an arc",
         TrackDrawing().straight(500).clothoid(700, 150).arc(700, 600).clothoid(1e12, 150).straight(
             500),
         5},
        {"S-curve", TrackDrawing().straight(400).arc(1000, 500).arc(-1000, 500).straight(400), 5},
        // Too short at the start for the wide fit that tells straights to see.
        {"arc's end, then a straight", TrackDrawing().arc(2500, 200).straight(3000), 1},
    };
    // Each case gets a fresh directory, so one case's `out` cannot satisfy another's check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const Imported imported =
            importTrack(dir, "track.gpx", gpxText({onGlobe(c.drawing.points())}));
        // An assertion, not an expectation, since the report below is empty when the import
        // failed.
        ASSERT_EQ(imported.run.status, 0) << imported.run.err;
        const nlohmann::json& r = imported.report;
        EXPECT_LE(r["maxDeviation"].get<double>(), c.bound) << r.dump();
        // Drawn lengths are whole samples of the 5 m spacing: `straight(500).arc(classSix,
        // 600).straight(500)` is 100 + 120 + 100 samples, 1600 m. The route may differ from that
        // by up to 1 m, and the track by up to 0.5 m.
        EXPECT_NEAR(r["routeLength"].get<double>(), c.drawing.length(), 1);
        EXPECT_NEAR(r["trackLength"].get<double>(), c.drawing.length(), 0.5);
        EXPECT_LE(r["elevationMaxError"].get<double>(), 2);
        expectChecksClean(dir);
    }
}

TEST(ImportCommand, LongLineWithRampAndTunnelStaysOnTrackAndProfile) {
    TrackDrawing line;
    // The pieces add up to exactly 30000 m. `climb` changes the grade for every piece after it: 0
    // to 12, to -5, to 0, to 20, back to 0, five changes in all. `tunnel` marks only the points of
    // the 2500 m straight between `tunnel(true)` and `tunnel(false)`.
    line.straight(1500)
        .arc(1 / 0.003, 500)
        .straight(1000)
        .climb(12)
        .arc(-700, 1200)
        .straight(2000)
        .clothoid(2000, 200)
        .arc(2000, 2000)
        .clothoid(1e12, 200)
        .straight(1500)
        .tunnel(true)
        .climb(-5)
        .straight(2500)
        .tunnel(false)
        .arc(10000, 3000)
        .climb(0)
        .straight(2000)
        .arc(-1000, 1500)
        .arc(1000, 1500)
        .straight(3000)
        .climb(20)
        .arc(-333, 400)
        .straight(3000)
        .climb(0)
        .straight(3000);
    TempDir dir;
    // The GeoJSON writer starts a new LineString at each change of the tunnel tag, so the tunnel
    // reaches the importer as its own feature tagged tunnel=yes.
    const Imported imported = importTrack(dir, "line.geojson", geoJsonText(onGlobe(line.points())));
    ASSERT_EQ(imported.run.status, 0) << imported.run.err;
    const nlohmann::json& r = imported.report;
    // The sum of the pieces is exactly 30000 m, so this holds with equality.
    EXPECT_GE(line.length(), 30000);
    EXPECT_LE(r["maxDeviation"].get<double>(), 5) << r.dump();
    EXPECT_NEAR(r["routeLength"].get<double>(), line.length(), 1);
    EXPECT_LE(r["elevationMaxError"].get<double>(), 2) << r.dump();
    // The single tagged stretch gives a single tunnel record, and the five grade changes must
    // yield more than three gradient records.
    EXPECT_EQ(r["records"]["tunnel"], 1);
    EXPECT_GT(r["records"]["gradient"].get<int>(), 3);
    expectChecksClean(dir);
    const std::string lineFile = readFile(dir.path / "out" / "Linea_linea.txt");
    // Both texts must begin a line of the written line file, whose lines end in CRLF.
    EXPECT_NE(lineFile.find("\r\nmontagna,  "), std::string::npos);
    EXPECT_NE(lineFile.find("\r\n- Altitudine iniziale "), std::string::npos);
}

// The compiled plan's largest distance from the drawing it was imported from: the plan is put
// on the importer's projection by the report's planStart, and measured up to where it passes
// the drawing's end.
double planOffDrawing(const TempDir& dir, const nlohmann::json& report,
                      const std::vector<PlanePoint>& drawn, const LineProjection& drawnOn,
                      const LineProjection& importedOn) {
    // Reads the written files back through the compiler, with the same scenario name and train
    // number as the import, to get the plan the tool will use.
    ScenarioBuild build;
    build.scenarioName = "Linea";
    build.trainNumber = "1";
    compileSession(build, readFile(dir.path / "out" / "Linea_linea.txt"),
                   readFile(dir.path / "out" / "Linea_1-.txt"));
    // Takes each drawn point from the drawing's plane to latitude and longitude, and then onto the
    // importer's plane, so that drawing and plan are compared in one frame.
    std::vector<double> east(drawn.size()), north(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        double lat = 0, lon = 0;
        drawnOn.toGeo(drawn[i].east, drawn[i].north, lat, lon);
        importedOn.toPlane(lat, lon, east[i], north[i]);
    }
    double originEast = 0, originNorth = 0;
    importedOn.toPlane(report["planStart"]["lat"].get<double>(),
                       report["planStart"]["lon"].get<double>(), originEast, originNorth);
    // The report gives the start bearing in degrees; cos and sin need radians.
    const double bearing = report["planStart"]["bearing"].get<double>() * std::numbers::pi / 180;
    double worst = 0;
    std::size_t k = 0;
    // Samples the plan every metre of the route. With the bearing θ measured clockwise from north,
    // `b` runs along the start bearing and `a` to its right. For example, at θ = 90° a point lands
    // at east = origin + b, north = origin − a.
    for (std::int32_t m = 0; m <= report["routeLength"].get<std::int32_t>(); ++m) {
        const double a = build.linePlan.first(m), b = build.linePlan.second(m);
        const double e = originEast + a * std::cos(bearing) + b * std::sin(bearing);
        const double n = originNorth - a * std::sin(bearing) + b * std::cos(bearing);
        double best = std::numeric_limits<double>::infinity();
        double along = 0;  // where the nearest point lies on its piece, 0 to 1
        // The search starts at the piece matched for the previous metre and looks at most 50
        // pieces ahead. The match can only move forward, so a distant part of the drawing that
        // happens to pass close cannot be taken.
        for (std::size_t s = k; s + 1 < drawn.size() && s < k + 50; ++s) {
            const double ex = east[s + 1] - east[s], ey = north[s + 1] - north[s];
            // Projects the plan point onto the piece and clamps the parameter to 0 to 1, so the
            // nearest point stays between the piece's ends.
            const double t = std::clamp(
                ((e - east[s]) * ex + (n - north[s]) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            const double d = std::hypot(east[s] + t * ex - e, north[s] + t * ey - n);
            // The strict comparison keeps the earlier piece on a tie.
            if (d < best) {
                best = d;
                along = t;
                k = s;
            }
        }
        // Once the nearest point is the very end of the last piece, the plan has run past the
        // drawing. The distance from there on is not measured.
        if (k + 2 == drawn.size() && along == 1) break;
        worst = std::max(worst, best);
    }
    return worst;
}

// 3 m of scatter on points every 10 m: the plan stays within 10 m of the true line, which the
// line through the scattered points themselves would not (7 to 8 m off them already), a
// straight gets no curve, and the route has the line's length, not the zigzag's (9 % more).
TEST(ImportCommand, ScatteredPointsStayWithinTenMetresAndAStraightStaysStraight) {
    const struct {
        const char* name;
        TrackDrawing drawing;
        unsigned seed;
        bool straight;
    } cases[] = {
        {"straight", TrackDrawing(10).straight(5000), 27, true},
        {"arc", TrackDrawing(10).straight(1000).arc(700, 1500).straight(1000), 28, false},
        {"S-curve", TrackDrawing(10).straight(800).arc(2000, 1000).arc(-2000, 1000).straight(800),
         29, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that `c.drawing` stays the unscattered truth used for measuring and for
        // lengths.
        TrackDrawing scattered = c.drawing;
        scattered.scatter(3, c.seed);
        // One projection, fitted to the scattered points, both places them on the globe and maps
        // the true line back in `planOffDrawing`.
        const LineProjection drawnOn = drawingProjection(scattered.points());
        const std::vector<GeoPoint> points = onGlobe(scattered.points(), drawnOn);
        TempDir dir;
        // `heights` false writes no `ele` elements, which the report must flag as flat.
        const Imported imported = importTrack(dir, "noisy.gpx", gpxText({points}, {}, false));
        ASSERT_EQ(imported.run.status, 0) << imported.run.err;
        const nlohmann::json& r = imported.report;
        EXPECT_TRUE(r["noisy"].get<bool>());
        EXPECT_TRUE(r["flat"].get<bool>());
        EXPECT_LE(planOffDrawing(dir, r, c.drawing.points(), drawnOn,
                                 LineProjection::centredOn({points})),
                  10)
            << r.dump();
        // Measured from the smoothed track on scattered points.
        EXPECT_LE(r["maxDeviation"].get<double>(), 10) << r.dump();
        // The straight must give no curve record, and each other case at least one.
        EXPECT_EQ(r["records"]["curve"] == 0, c.straight) << r.dump();
        // Within 0.5 % of the drawn length; for the 5000 m straight that is ±25 m.
        EXPECT_NEAR(r["routeLength"].get<double>(), c.drawing.length(), 0.005 * c.drawing.length());
        // The length through the scattered points must exceed the drawing's by more than 5 %, so
        // the route-length check above does tell the line from the zigzag.
        EXPECT_GT(r["pointsLength"].get<double>(), 1.05 * c.drawing.length());
        expectChecksClean(dir);
    }
}

// A real GPX writer's output: gpsbabel rewrites the track in its own layout and precision.
TEST(ImportCommand, TrackRewrittenByGpsbabelImportsToTheSameGeometry) {
    // `std::system` returns nonzero when the command is missing, and the test is then skipped
    // rather than failed.
    if (std::system("gpsbabel -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gpsbabel is not installed (scripts/setup test)";
    TrackDrawing drawing;
    drawing.straight(800).clothoid(700, 150).arc(700, 600).clothoid(1e12, 150).climb(10).straight(
        1500);
    const std::vector<GeoPoint> points = onGlobe(drawing.points());
    TempDir dir;
    // The waypoint at index 500 lies 2500 m along at the 5 m spacing. That is 800 m into the final
    // straight, since the pieces before it total 1700 m.
    writeFile(dir.path / "ours.gpx",
              gpxText({points}, {{"Monte", points[500].lat, points[500].lon}}));
    // Both paths are single-quoted for the shell.
    const std::string convert = "gpsbabel -i gpx -f '" + (dir.path / "ours.gpx").string() +
                                "' -o gpx -F '" + (dir.path / "theirs.gpx").string() + "' 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    const Imported ours = importTrack(dir, "ours.gpx", readFile(dir.path / "ours.gpx"));
    ASSERT_EQ(ours.run.status, 0) << ours.run.err;
    // Removes the first import's output, so that the final check reads only what the rewritten
    // file produced.
    fs::remove_all(dir.path / "out");
    const Imported theirs = importTrack(dir, "theirs.gpx", readFile(dir.path / "theirs.gpx"));
    ASSERT_EQ(theirs.run.status, 0) << theirs.run.err;
    const nlohmann::json& a = ours.report;
    const nlohmann::json& b = theirs.report;
    EXPECT_NEAR(b["trackLength"].get<double>(), drawing.length(), 0.5) << b.dump();
    EXPECT_EQ(b["routeLength"], a["routeLength"]);
    EXPECT_LE(b["maxDeviation"].get<double>(), 5) << b.dump();
    // The rewritten file may move the worst deviation by at most 0.1 m.
    EXPECT_NEAR(b["maxDeviation"].get<double>(), a["maxDeviation"].get<double>(), 0.1);
    EXPECT_LE(b["elevationMaxError"].get<double>(), 2) << b.dump();
    // Rounded coordinates may move a curve's ends by a metre, not its stations or gradients.
    EXPECT_EQ(b["records"]["station"], a["records"]["station"]);
    EXPECT_EQ(b["records"]["gradient"], a["records"]["gradient"]);
    expectChecksClean(dir);
}

TEST(ImportCommand, StationsAreProjectedTransliteratedAndMerged) {
    TrackDrawing drawing;
    drawing.straight(6000);
    const std::vector<GeoPoint> points = onGlobe(drawing.points());
    // Maps a distance in metres to its point at the 5 m spacing; `at(1010)` is `points[202]`.
    const auto at = [&](std::size_t metre) { return points[metre / 5]; };
    const std::vector<Place> places = {
        {"Győr", at(1010).lat, at(1010).lon},
        {"Borgo, Nord", at(1300).lat, at(1300).lon},  // 300 m on: merged
        {"Łódź", at(4480).lat, at(4480).lon},
    };
    TempDir dir;
    const Imported imported = importTrack(dir, "stations.gpx", gpxText({points}, places));
    ASSERT_EQ(imported.run.status, 0) << imported.run.err;
    // Three waypoints but two records: the one 290 m after Győr is merged into it.
    EXPECT_EQ(imported.report["records"]["station"], 2);
    const std::string notes = imported.report["notes"].dump();
    EXPECT_NE(notes.find("ő -> o"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Ł -> L"), std::string::npos) << notes;
    // Only the ASCII prefix of the target name is matched.
    EXPECT_NE(notes.find("merged into Gy"), std::string::npos) << notes;
    const std::string train = readFile(dir.path / "out" / "Linea_1-.txt");
    // The records sit at 1000 and 4500 m, not at the waypoints' 1010 and 4480 m.
    EXPECT_NE(train.find("stazione,    1000,  4,  200,"), std::string::npos) << train;
    EXPECT_NE(train.find(", Gyor\r\n"), std::string::npos) << train;
    EXPECT_NE(train.find("stazione,    4500,  4,  200,  1,"), std::string::npos) << train;
    // The literal is split because a hex escape goes on through every following hex digit, and `d`
    // is one.
    EXPECT_NE(train.find(", L\xF3"
                         "dz\r\n"),
              std::string::npos)
        << train;  // ó is in the code page
    expectChecksClean(dir);
}

TEST(ImportCommand, RefusesBadTracksAndWritesNothing) {
    TrackDrawing drawing;
    drawing.straight(1000);
    const std::vector<GeoPoint> points = onGlobe(drawing.points());
    std::vector<GeoPoint> farPart = points;
    for (GeoPoint& p : farPart) p.lat += 0.01;  // about 1.1 km north
    const std::string onePoint = gpxText({{points.front()}});
    std::string outOfRange = gpxText({points});
    // The first `lat` attribute belongs to the first track point, since no waypoints are written.
    // Its two integer digits become 95, beyond 90.
    outOfRange.replace(outOfRange.find("lat=\"") + 5, 2, "95");
    std::string notANumber = gpxText({points});
    // The first longitude is formatted as two integer digits, a point and ten decimals, 13
    // characters in all. The two steps leave exactly `nan` as its value.
    notANumber.replace(notANumber.find("lon=\"") + 5, 2, "na");
    notANumber.replace(notANumber.find("lon=\"na") + 5, 13, "nan");
    const struct {
        const char* name;
        const char* file;
        std::string text;
        const char* says;
    } cases[] = {
        {"malformed XML", "a.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\">",
         "malformed GPX"},
        {"entity bomb", "b.gpx",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<gpx><wpt lat=\"1\" lon=\"1\">"
         "<name>&b;</name></wpt></gpx>",
         "document type declaration is refused"},
        {"one point", "c.gpx", onePoint, "only one point"},
        {"route inside a point", "i.gpx",
         "<gpx><rte><rtept lat=\"1\" lon=\"2\"><rte><rtept lat=\"1\" lon=\"2\"/></rte>"
         "</rtept></rte></gpx>",
         "rte inside a point"},
        {"latitude out of range", "d.gpx", outOfRange, "out of range"},
        {"NaN", "e.gpx", notANumber, "out of range"},
        {"malformed JSON", "f.geojson", "{\"type\": \"FeatureCollection\", \"features\": [",
         "malformed GeoJSON"},
        {"JSON without a track", "g.geojson", "{\"type\": \"FeatureCollection\", \"features\": []}",
         "no points"},
        {"segments far apart", "h.gpx", gpxText({points, farPart}), "more than the 500 m"},
        // 9 degrees of the equator: 1,001,875 m.
        {"route too long", "j.gpx", gpxText({{GeoPoint{0, 0}, GeoPoint{0, 9}}}),
         "the track is 1001875 m long, beyond the 1000000 m"},
    };
    // Every refusal must exit 2, name its cause, say that nothing was written, and leave no `out`
    // directory behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const Imported imported = importTrack(dir, c.file, c.text);
        EXPECT_EQ(imported.run.status, 2);
        EXPECT_NE(imported.run.err.find(c.says), std::string::npos) << imported.run.err;
        EXPECT_NE(imported.run.err.find("nothing written"), std::string::npos) << imported.run.err;
        EXPECT_FALSE(fs::exists(dir.path / "out"));
    }
}

TEST(ImportCommand, JoinsTrackSegmentsAShortGapApart) {
    TrackDrawing drawing;
    drawing.straight(2000);
    const std::vector<GeoPoint> points = onGlobe(drawing.points());
    const std::vector<GeoPoint> first(points.begin(), points.begin() + 200);
    // Point 199 lies at 995 m and point 240 at 1200 m, so the segments are 205 m apart.
    const std::vector<GeoPoint> second(points.begin() + 240, points.end());  // 205 m missing
    TempDir dir;
    const Imported imported = importTrack(dir, "gap.gpx", gpxText({first, second}));
    ASSERT_EQ(imported.run.status, 0) << imported.run.err;
    EXPECT_NE(imported.report["notes"].dump().find("205 m apart: joined"), std::string::npos)
        << imported.report.dump();
    // The joined route still has the full 2000 m, including the gap.
    EXPECT_NEAR(imported.report["routeLength"].get<double>(), 2000, 1);
    expectChecksClean(dir);
}

}  // namespace
}  // namespace scenario
