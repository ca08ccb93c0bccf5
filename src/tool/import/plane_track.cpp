// Geodesy only through GeographicLib: lengths along the ellipsoid's geodesics, shapes from the
// projection, whose scale near the centre differs from 1 by parts per million.
#include "tool/import/plane_track.h"

#include <fmt/format.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <algorithm>
#include <cmath>
#include <limits>

namespace scenario {
namespace {

// One projection on the WGS84 ellipsoid with scale 1 on its central meridian, built on first use
// and shared; each call passes its own central meridian, so every LineProjection uses this one
// object.
const GeographicLib::TransverseMercator& mercator() {
    static const GeographicLib::TransverseMercator projection(
        GeographicLib::Constants::WGS84_a(), GeographicLib::Constants::WGS84_f(), 1.0);
    return projection;
}

// Lays `metres` route metres evenly over `total`, the length from the first of `count` samples
// to the last, and calls take(m, i, t) for each: metre m lies at fraction t of the way from
// sample i to i + 1, `alongOf(i)` being sample i's length from the first. The metres past the
// last sample (half a metre at most, from the rounding) take it.
template <typename AlongOf, typename Take>
void layMetres(std::size_t count, AlongOf alongOf, double total, std::size_t metres, Take take) {
    // Metre m lies at m * scale along the samples, so the last metre lands on `total` itself: for
    // total 100.4 and 101 metres the scale is 1.004 and metre 100 falls at 100.4. The division
    // needs at least two metres, and the scan below needs at least two samples.
    const double scale = total / static_cast<double>(metres - 1);
    std::size_t i = 0;
    for (std::size_t m = 0; m < metres; ++m) {
        // The cap keeps rounding in m * scale from carrying s past the last sample.
        const double s = std::min(static_cast<double>(m) * scale, total);
        while (i + 2 < count && alongOf(i + 1) < s) ++i;
        const double span = alongOf(i + 1) - alongOf(i);
        // Two samples at the same length give a zero span: the metre takes the later sample whole
        // (t = 1) instead of dividing by zero.
        take(m, i, span > 0 ? std::clamp((s - alongOf(i)) / span, 0.0, 1.0) : 1.0);
    }
}

}  // namespace

// Forward on the centre's own meridian gives east 0 and the centre's northing, which toPlane
// subtracts so that the centre maps to (0, 0).
LineProjection::LineProjection(double centreLat, double centreLon)
    : centreLat_(centreLat), centreLon_(centreLon) {
    double east = 0;
    mercator().Forward(centreLon_, centreLat_, centreLon_, east, northOffset_);
}

LineProjection LineProjection::centredOn(const std::vector<std::vector<GeoPoint>>& segments) {
    // The box starts empty (south above north) so that the first point sets every side.
    double south = 90, north = -90, west = 180, east = -180;
    for (const std::vector<GeoPoint>& segment : segments)
        for (const GeoPoint& p : segment) {
            south = std::min(south, p.lat);
            north = std::max(north, p.lat);
            west = std::min(west, p.lon);
            east = std::max(east, p.lon);
        }
    // With no points at all the box stays empty, and the projection falls back to latitude and
    // longitude 0.
    if (south > north) return LineProjection(0, 0);
    return LineProjection((south + north) / 2, (west + east) / 2);
}

void LineProjection::toPlane(double lat, double lon, double& east, double& north) const {
    // East is measured from the central meridian, north from the centre's northing.
    mercator().Forward(centreLon_, lat, lon, east, north);
    north -= northOffset_;
}

void LineProjection::toGeo(double east, double north, double& lat, double& lon) const {
    // Adds the offset back before inverting, undoing toPlane.
    mercator().Reverse(centreLon_, east, north + northOffset_, lat, lon);
}

double geodesicDistance(double lat1, double lon1, double lat2, double lon2) {
    double distance = 0;
    // Solves the inverse geodesic problem on WGS84: the length in metres of the shortest path on
    // the ellipsoid between the two points.
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, distance);
    return distance;
}

void TrackBuilder::add(const GeoPoint& point) {
    // Once an error is set, every later point is ignored and finish reports that error.
    if (!error_.empty()) return;
    // The box takes every point, repeats included, and gives finish its projection centre.
    south_ = std::min(south_, point.lat);
    north_ = std::max(north_, point.lat);
    west_ = std::min(west_, point.lon);
    east_ = std::max(east_, point.lon);
    allHeights_ = allHeights_ && point.hasEle;
    // Only the first point after startSegment counts a segment, so empty segments leave segments_
    // unchanged and the messages number the segments that have points, from 1.
    const bool first = newSegment_;
    newSegment_ = false;
    if (first) ++segments_;
    // The very first point starts the track at along 0 and is always kept.
    if (points_ == 0) {
        last_ = point;
        points_ = 1;
        keep(point);
        return;
    }
    const double step = geodesicDistance(last_.lat, last_.lon, point.lat, point.lon);
    // On the first point of a later segment, step is the gap from the previous segment's last
    // point: a gap of 0 joins silently, one up to kLongestJoinedGap joins with a warning, and a
    // longer one sets an error that stops the track.
    if (first && step > 0) {
        const std::size_t k = segments_ - 1;
        if (step > kLongestJoinedGap) {
            error_ = fmt::format(
                "segments {} and {} are {:.0f} m apart, more than the {:.0f} m that are joined by "
                "a straight: import them as separate lines",
                k, k + 1, step, kLongestJoinedGap);
            return;
        }
        warnings_.push_back(fmt::format(
            "segments {} and {} are {:.0f} m apart: joined by a straight", k, k + 1, step));
    }
    // A repeat of the last point adds nothing and does not count towards the two distinct points
    // that finish needs.
    if (step <= 0) return;
    along_ += step;
    last_ = point;
    ++points_;
    // A point is kept when it lies at least a metre past the last kept one and no more than a
    // metre beyond longestKept_; past that, points are only measured. lastKept_ tells finish
    // whether the final point is already in kept_.
    lastKept_ = along_ >= kept_.back().along + 1 && along_ <= longestKept_ + 1.0;
    if (lastKept_) keep(point);
}

void TrackBuilder::keep(const GeoPoint& point) {
    kept_.push_back({point.lat, point.lon, point.ele, along_, point.tunnel, point.bridge,
                     static_cast<std::int16_t>(point.speed)});
}

bool TrackBuilder::finish(PlaneTrack& track, LineProjection& projection, std::string& error) {
    if (!error_.empty()) {
        error = error_;
        return false;
    }
    if (points_ < 2) {
        error = points_ == 0 ? "the track has no points" : "the track has only one point";
        return false;
    }
    // The warnings move out of the builder, so a second call to finish would find none.
    track.warnings = std::move(warnings_);
    track.length = track.pointsLength = along_;
    track.hasElevation = allHeights_;
    const double routeLength = std::round(track.length);
    // Before the metres are laid out: a track round the globe would take gigabytes.
    if (routeLength > kLongestRoute) {
        error = fmt::format("the track is {:.0f} m long, beyond the {} m a route may be",
                            routeLength, kLongestRoute);
        return false;
    }
    track.routeLength = static_cast<std::int32_t>(routeLength);
    // The projection is centred on the middle of every point's latitude and longitude ranges, the
    // same way centredOn does it for whole segments.
    projection = LineProjection((south_ + north_) / 2, (west_ + east_) / 2);
    // A route longer than longestKept_ comes back with its lengths and projection but no metres.
    // Otherwise along_ is below longestKept_ + 0.5, so the + 1 allowance in add kept every point
    // the route needs.
    if (track.routeLength > longestKept_) return true;
    // The last sample must sit at along_ = track.length for layMetres to reach the route's end, so
    // it is added here when add skipped it for lying within a metre of the one before.
    if (!lastKept_) keep(last_);
    // Metres run from 0 to routeLength inclusive, so a 100.4 m track has 101.
    const std::size_t metres = static_cast<std::size_t>(track.routeLength) + 1;
    track.east.resize(metres);
    track.north.resize(metres);
    // Heights stay 0 unless every point had one.
    track.height.assign(metres, 0.0);
    track.tunnel.assign(metres, 0);
    track.bridge.assign(metres, 0);
    track.speed.assign(metres, 0);
    // Kept points are projected once, and the metres are then interpolated linearly on the plane
    // between them.
    std::vector<double> east(kept_.size());
    std::vector<double> north(kept_.size());
    for (std::size_t i = 0; i < kept_.size(); ++i)
        projection.toPlane(kept_[i].lat, kept_[i].lon, east[i], north[i]);
    layMetres(
        kept_.size(), [&](std::size_t k) { return kept_[k].along; }, track.length, metres,
        [&](std::size_t m, std::size_t i, double t) {
            const Kept& a = kept_[i];
            const Kept& b = kept_[i + 1];
            track.east[m] = east[i] + t * (east[i + 1] - east[i]);
            track.north[m] = north[i] + t * (north[i + 1] - north[i]);
            if (allHeights_) track.height[m] = a.ele + t * (b.ele - a.ele);
            // Tags come from the sample at the end of the span, so a metre carries the tags of the
            // stretch that ends at it.
            track.tunnel[m] = b.tunnel;
            track.bridge[m] = b.bridge;
            track.speed[m] = b.speed;
        });
    return true;
}

bool buildPlaneTrack(const TrackInput& input, std::int32_t longestKept, PlaneTrack& track,
                     LineProjection& projection, std::string& error) {
    TrackBuilder builder(longestKept);
    for (const std::vector<GeoPoint>& segment : input.segments) {
        // Calling startSegment first makes each segment's first point be checked against its gap
        // from the segment before.
        builder.startSegment();
        for (const GeoPoint& point : segment) builder.add(point);
    }
    return builder.finish(track, projection, error);
}

void relayMetres(PlaneTrack& track, const std::vector<double>& along) {
    // The track is left untouched when along does not give one length per present metre, or when
    // its last length is below 1 m or NaN; the negated comparison catches NaN.
    const double total = along.empty() ? 0 : along.back();
    if (along.size() != track.east.size() || !(total >= 1)) return;
    const double routeLength = std::round(total);
    const std::size_t metres = static_cast<std::size_t>(routeLength) + 1;
    PlaneTrack relaid;
    relaid.east.resize(metres);
    relaid.north.resize(metres);
    relaid.height.resize(metres);
    relaid.tunnel.resize(metres);
    relaid.bridge.resize(metres);
    relaid.speed.resize(metres);
    // The present metres serve as samples at the lengths in along, which must not decrease, since
    // layMetres scans forward.
    layMetres(
        along.size(), [&](std::size_t k) { return along[k]; }, total, metres,
        [&](std::size_t m, std::size_t i, double t) {
            relaid.east[m] = track.east[i] + t * (track.east[i + 1] - track.east[i]);
            relaid.north[m] = track.north[i] + t * (track.north[i + 1] - track.north[i]);
            relaid.height[m] = track.height[i] + t * (track.height[i + 1] - track.height[i]);
            relaid.tunnel[m] = track.tunnel[i + 1];
            relaid.bridge[m] = track.bridge[i + 1];
            relaid.speed[m] = track.speed[i + 1];
        });
    track.east = std::move(relaid.east);
    track.north = std::move(relaid.north);
    track.height = std::move(relaid.height);
    track.tunnel = std::move(relaid.tunnel);
    track.bridge = std::move(relaid.bridge);
    track.speed = std::move(relaid.speed);
    // pointsLength, hasElevation and warnings keep their values.
    track.length = total;
    track.routeLength = static_cast<std::int32_t>(routeLength);
}

std::int32_t nearestMetre(const PlaneTrack& track, double east, double north) {
    std::int32_t best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t m = 0; m < track.east.size(); ++m) {
        const double de = track.east[m] - east, dn = track.north[m] - north;
        // Squared distances sort the same way as distances and save a square root per metre; the
        // strict comparison keeps the lowest metre on a tie, and an empty track gives metre 0.
        const double d = de * de + dn * dn;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::int32_t>(m);
        }
    }
    return best;
}

}  // namespace scenario
