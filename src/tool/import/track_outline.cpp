// The track is resampled and framed as the import does it, so that the outline stands where the
// import's report measured the plan against it.
#include "tool/import/track_outline.h"

#include <cmath>
#include <utility>

#include "tool/import/curve_choice.h"
#include "tool/import/plane_track.h"
#include "tool/import/track_file.h"

namespace scenario {

// The recursion of the decimation is kept on the vector `spans`: each popped span either ends,
// when no point between its ends strays past `tolerance`, or is split at its farthest point into
// two spans pushed for later, so the call depth stays the same on long tracks.
std::vector<std::size_t> thinnedPolyline(const std::vector<double>& xs,
                                         const std::vector<double>& ys, double tolerance) {
    // Only the shorter of the two coordinate lists counts; entries past it in the longer list are
    // ignored.
    const std::size_t n = std::min(xs.size(), ys.size());
    // With two points or fewer there is nothing between the ends to drop, so every index is
    // returned; empty input gives an empty list.
    if (n < 3) {
        std::vector<std::size_t> all(n);
        for (std::size_t i = 0; i < n; ++i) all[i] = i;
        return all;
    }
    std::vector<bool> kept(n, false);
    kept.front() = kept.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans = {{0, n - 1}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const double ex = xs[b] - xs[a], ey = ys[b] - ys[a];
        const double chord = std::hypot(ex, ey);
        // A span with no point inside (b == a + 1) skips the loop and leaves `farthest` at -1, so
        // it ends for any tolerance of zero or more.
        double farthest = -1;
        std::size_t at = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double px = xs[i] - xs[a], py = ys[i] - ys[a];
            // Off the chord, or off its start where the span closes on itself.
            const double d = chord > 0 ? std::abs(px * ey - py * ex) / chord : std::hypot(px, py);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (farthest <= tolerance) continue;
        kept[at] = true;
        spans.emplace_back(a, at);
        spans.emplace_back(at, b);
    }
    // Collecting the flags in index order gives the kept indices ascending, whatever order the
    // spans were split in.
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < n; ++i)
        if (kept[i]) indices.push_back(i);
    return indices;
}

bool outlineOfTrack(const std::string& path, const OsmRequest& request, TrackOutline& outline,
                    std::string& error) {
    TrackInput input;
    PlaneTrack track;
    LineProjection projection(0, 0);
    if (!readPlaneTrack(path, request, input, track, projection, error)) return false;
    // Only the frame of the chosen curves is used, which places the outline in the same plan
    // coordinates as the import.
    const PlanFrame frame = chooseCurves(track).frame;
    const std::size_t n = track.east.size();
    std::vector<double> first(n), second(n);
    for (std::size_t m = 0; m < n; ++m)
        frame.toPlan(track.east[m], track.north[m], first[m], second[m]);
    outline.length = track.routeLength;
    outline.points.clear();
    // Each kept point's index in the resampled track is stored as its metre.
    for (const std::size_t m : thinnedPolyline(first, second, kOutlineTolerance))
        outline.points.push_back({static_cast<std::int32_t>(m), first[m], second[m]});
    return true;
}

}  // namespace scenario
