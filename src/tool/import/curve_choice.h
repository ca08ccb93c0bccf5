// Chooses the line file's curve records by running the line pass's own plan steps along the
// track and steering them back onto it, metre by metre.
#pragma once

#include <cstdint>
#include <vector>

#include "tool/import/plane_track.h"

namespace scenario {

struct CurveRecord {
    std::int32_t position = 0;  // the metre before the first curve metre, as the record holds it
    std::int32_t length = 0;
    int curveClass = 1;  // 1 to 6
    bool left = false;
};

// The plan's frame on the projection: the plan starts at `origin` heading along `bearing`
// (clockwise from grid north, radians); the plan's first coordinate points right of its second.
struct PlanFrame {
    PlanFrame() = default;
    PlanFrame(double east, double north, double bearingRadians);

    double originEast = 0;
    double originNorth = 0;
    double bearing = 0;
    void toPlan(double east, double north, double& first, double& second) const;

  private:
    // Taken once: a long track turns a million points.
    double cosBearing_ = 1;
    double sinBearing_ = 0;
};

// A curve record asks for this much curvature at least: below half of class 1's (a radius of
// 20 km), the plan goes straight.
inline constexpr double kStraightThreshold = 0.00005;
// Where a fit over 500 m either side of a metre curves less than this (a radius beyond 25 km),
// the stretch is a straight and gets no curve record. With 3 m of scatter on points every 10 m
// that fit's curvature scatters by 0.000008, a fifth of it; class 1 is 2.5 times it.
inline constexpr double kStraightStretch = 0.00004;

struct CurveChoice {
    std::vector<CurveRecord> records;
    PlanFrame frame;
    bool noisy = false;          // the points scatter: the track was smoothed over a wider window
    std::int32_t smoothing = 0;  // half-width of the smoothing window, m
    // On scattered points, the smoothed track the plan was steered along, in the plan's frame.
    std::vector<double> followedFirst, followedSecond;
};

// On scattered points the track's metres are first laid along the smoothed track (relayMetres),
// so that the route has the line's length, not that of the points' zigzag.
CurveChoice chooseCurves(PlaneTrack& track);

}  // namespace scenario
