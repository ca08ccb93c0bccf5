// `view --track`: the source track goes into the page thinned, in the plan's frame as the import
// aligns them, and a track that cannot be read leaves no page.
#include "tool/import/track_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tool/import/track_fixture.h"
#include "tool/tool_runner.h"

namespace scenario {
namespace {

using namespace scenario::testing;

// Distance from point (px, py) to the segment from (ax, ay) to (bx, by). P is projected onto the
// segment's line and the parameter t is clamped to [0, 1], so a point beyond either end is
// measured to that end. For example, P (1, 1) with A (0, 0) and B (2, 0) gives t 0.5, foot (1, 0)
// and distance 1.
double toSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double ex = bx - ax, ey = by - ay, length2 = ex * ex + ey * ey;
    // A segment of zero length skips the division and gives t 0, so the distance is simply to A,
    // not NaN.
    const double t =
        length2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * ex - px, ay + t * ey - py);
}

// thinnedPolyline returns the indices of the points it keeps. The test bounds their count, pins
// the first and last index, and checks that every dropped point lies within the tolerance of the
// chord between the kept points around it.
TEST(TrackOutline, ThinningKeepsThePolylineWithinTheTolerance) {
    const double tolerance = kOutlineTolerance;
    std::vector<double> lineX, lineY, arcX, arcY, zigX, zigY;
    // Each shape has 1001 points. The line's step (0.6, 0.8) has length 1, so its points are a
    // metre apart and it should thin to its two ends.
    for (int i = 0; i <= 1000; ++i) {
        lineX.push_back(0.6 * i);
        lineY.push_back(0.8 * i);
        arcX.push_back(300 * std::sin(i / 300.0));  // 1 km of a 300 m radius, a point a metre
        arcY.push_back(300 * (1 - std::cos(i / 300.0)));
        zigX.push_back(i);
        // Every odd point stands 2t off the chord joining its neighbours, more than t, so no point
        // can be dropped and all 1001 stay.
        zigY.push_back(i % 2 == 0 ? 0 : 2 * tolerance);
    }
    // The cases hold references to the vectors above, which outlive the loop.
    const struct {
        const char* name;
        const std::vector<double>& xs;
        const std::vector<double>& ys;
        std::size_t fewest, most;
    } cases[] = {
        {"straight", lineX, lineY, 2, 2},
        // A chord of sqrt(8 R t) = 15.5 m strays t from the arc: about 65 of the 1001 points.
        {"arc of 300 m", arcX, arcY, 60, 130},
        {"zigzag wider than the tolerance", zigX, zigY, 1001, 1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::size_t> kept = thinnedPolyline(c.xs, c.ys, tolerance);
        EXPECT_GE(kept.size(), c.fewest);
        EXPECT_LE(kept.size(), c.most);
        // Asserted before front() and back() are read, so an empty result stops the case instead
        // of reading past the end.
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept.front(), 0u);
        EXPECT_EQ(kept.back(), c.xs.size() - 1);
        // The inner range includes both kept ends, which measure 0. The 1e-9 absorbs rounding in
        // toSegment.
        for (std::size_t k = 1; k < kept.size(); ++k)
            for (std::size_t i = kept[k - 1]; i <= kept[k]; ++i)
                EXPECT_LE(toSegment(c.xs[i], c.ys[i], c.xs[kept[k - 1]], c.ys[kept[k - 1]],
                                    c.xs[kept[k]], c.ys[kept[k]]),
                          tolerance + 1e-9)
                    << i;
    }
}

// The page's embedded JSON, parsed.
nlohmann::json pageData(const fs::path& page) {
    // The JSON is taken from just after the route-data script tag up to the next closing script
    // tag.
    const std::string text = readFile(page);
    const std::string open = "<script type=\"application/json\" id=\"route-data\">";
    const auto start = text.find(open) + open.size();
    return nlohmann::json::parse(text.substr(start, text.find("</script>", start) - start));
}

// Points from a member's per-point differences, in metres.
std::vector<double> summed(const nlohmann::json& differences, double unitsPerMetre) {
    // The members hold each point as its difference from the one before, scaled by unitsPerMetre.
    // For example, differences 0, 10, 5 at 10 units per metre give 0, 1, 1.5 m.
    std::vector<double> values;
    double sum = 0;
    for (const nlohmann::json& d : differences)
        values.push_back((sum += d.get<double>()) / unitsPerMetre);
    return values;
}

TEST(ViewTrack, TheTrackLiesUnderThePlanAsTheImportAlignsThem) {
    TempDir dir;
    TrackDrawing drawing(5, 2.2);
    drawing.straight(400).arc(1000, 700).arc(-500, 600).straight(800);
    writeFile(dir.path / "s.gpx", gpxText({onGlobe(drawing.points())}));
    const ToolRun imported =
        runTool(dir.path, words("import s.gpx --name S --train 1 --out out --json"));
    ASSERT_EQ(imported.status, 0) << imported.err;
    const double maxDeviation = nlohmann::json::parse(imported.out)["maxDeviation"].get<double>();

    const ToolRun viewed =
        runTool(dir.path, words("view out/S_linea.txt out/S_1-.txt --track s.gpx -o page.html"));
    ASSERT_EQ(viewed.status, 0) << viewed.err;
    const nlohmann::json data = pageData(dir.path / "page.html");
    const nlohmann::json& track = data["track"];
    EXPECT_EQ(track["file"], "s.gpx");
    // dm is summed with a scale of 1, so it is read as metres along the track, while dx and dy
    // carry their own scale.
    const double units = track["unitsPerMetre"].get<double>();
    const std::vector<double> metres = summed(track["dm"], 1);
    const std::vector<double> tx = summed(track["dx"], units), ty = summed(track["dy"], units);
    // The track must be thinned yet still drawn: at least 10 points, fewer than 500.
    ASSERT_GE(tx.size(), 10u);
    EXPECT_LT(tx.size(), 500u);  // of 2501 metres
    EXPECT_EQ(metres.front(), 0);
    EXPECT_NEAR(metres.back(), drawing.length(), 1);

    // Every sample of the plan lies as near the drawn track as the import's report says, up to
    // the last metres, which run past the track's end as the plan's curves lengthen it.
    const nlohmann::json& plan = data["plan"];
    const double planUnits = plan["unitsPerMetre"].get<double>();
    const std::vector<double> px = summed(plan["dx"], planUnits),
                              py = summed(plan["dy"], planUnits);
    const double step = plan["step"].get<double>();
    ASSERT_GT(px.size(), 200u);
    // Plan samples lie step metres apart. Samples in the last 20 m of the track are skipped.
    for (std::size_t i = 0; i * step + 20 < metres.back(); ++i) {
        double nearest = INFINITY;
        for (std::size_t k = 1; k < tx.size(); ++k)
            nearest =
                std::min(nearest, toSegment(px[i], py[i], tx[k - 1], ty[k - 1], tx[k], ty[k]));
        // Besides the reported deviation, two outline tolerances are allowed, since the drawn
        // track is the thinned one.
        EXPECT_LE(nearest, maxDeviation + 2 * kOutlineTolerance) << "plan sample " << i;
    }
}

// Each failing view exits with status 2, says why on stderr and writes no page.
TEST(ViewTrack, ATrackThatCannotBeReadLeavesNoPage) {
    const struct {
        const char* name;
        std::string arguments;
        const char* says;
    } cases[] = {
        {"missing", "--track none.gpx", "cannot read none.gpx"},
        {"malformed", "--track bad.gpx", "malformed GPX"},
        {"one point", "--track one.gpx", "only one point"},
        {"a path without a track", "--relation 7", "--track"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The view below reads the N_linea.txt and N_1-.txt files made by this step.
        ASSERT_EQ(runTool(dir.path, words("new N 1")).status, 0);
        // The file stops inside an unclosed trkpt, so it cannot be parsed.
        writeFile(dir.path / "bad.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\">");
        writeFile(dir.path / "one.gpx", gpxText({{GeoPoint{46, 11}}}));
        const ToolRun run =
            runTool(dir.path, words("view N_linea.txt N_1-.txt -o page.html " + c.arguments));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir.path / "page.html"));
    }
}

}  // namespace
}  // namespace scenario
