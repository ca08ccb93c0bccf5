// The source track in the compiled plan's frame, thinned for drawing: what `view --track` lays
// under the plan, aligned as the import's report aligns them (the plan starting on the smoothed
// start along its heading).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tool/import/osm_reader.h"

namespace scenario {

// The most a thinned outline strays from the resampled track, m: under the decimetre the page
// draws in, and far under what the plan strays from the track.
inline constexpr double kOutlineTolerance = 0.1;

struct OutlinePoint {
    std::int32_t metre = 0;  // along the track, as the import numbers the route's metres
    double first = 0;        // plan coordinates, m
    double second = 0;
};

struct TrackOutline {
    std::vector<OutlinePoint> points;
    std::int32_t length = 0;  // the track's metres, as the import's route length
};

// False with `error` set when the track cannot be read, has fewer than two points, or is longer
// than a route may be.
bool outlineOfTrack(const std::string& path, const OsmRequest& request, TrackOutline& outline,
                    std::string& error);

// The indices of the points that keep the polyline within `tolerance` of itself, the first and
// the last always (the Ramer-Douglas-Peucker decimation, with a stack of its own).
std::vector<std::size_t> thinnedPolyline(const std::vector<double>& xs,
                                         const std::vector<double>& ys, double tolerance);

}  // namespace scenario
