// The track on a plane: a transverse Mercator projection centred on the line, and the track
// resampled there at every metre of its geodesic length.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tool/import/track_input.h"

namespace scenario {

// Segments further apart than this are refused; closer ones are joined by a straight.
inline constexpr double kLongestJoinedGap = 500;
// The longest route the line file's positions reach, m.
inline constexpr std::int32_t kLongestRoute = 1000000;

class LineProjection {
  public:
    LineProjection(double centreLat, double centreLon);
    // Centred on the middle of the points' latitude and longitude ranges.
    static LineProjection centredOn(const std::vector<std::vector<GeoPoint>>& segments);

    void toPlane(double lat, double lon, double& east, double& north) const;
    void toGeo(double east, double north, double& lat, double& lon) const;

    double centreLat() const { return centreLat_; }
    double centreLon() const { return centreLon_; }

  private:
    double centreLat_;
    double centreLon_;
    double northOffset_ = 0;
};

double geodesicDistance(double lat1, double lon1, double lat2, double lon2);

// A vector's length on the plane: std::hypot guards against overflow that metres never reach,
// at several times the cost, once per metre of a long route.
inline double length(double a, double b) {
    return std::sqrt(a * a + b * b);
}

struct PlaneTrack {
    // Metre m of the route, 0 to routeLength: projected position, height, and the tags of the
    // metre that ends there.
    std::vector<double> east;
    std::vector<double> north;
    std::vector<double> height;
    std::vector<std::uint8_t> tunnel;
    std::vector<std::uint8_t> bridge;
    std::vector<std::int16_t> speed;  // km/h, 0 where the input gives none
    bool hasElevation = false;
    double length = 0;        // along the track, m: pointsLength, or along the smoothed track
    double pointsLength = 0;  // along the geodesics between the points, m
    std::int32_t routeLength = 0;
    std::vector<std::string> warnings;
};

// Takes a track's points as a reader delivers them and keeps at most one a metre, so that a file
// of any size takes the memory of its route, and no more than `longestKept` metres of that: a
// longer route is measured and refused. Points closer than a metre to the last one kept move
// the track by less than a millimetre on any curve a railway has.
class TrackBuilder : public TrackSink {
  public:
    explicit TrackBuilder(std::int32_t longestKept) : longestKept_(longestKept) {}
    void startSegment() override { newSegment_ = true; }
    void add(const GeoPoint& point) override;
    // False with `error` set for a track of fewer than two distinct points or with segments
    // too far apart. A route beyond `longestKept` comes back with its lengths only.
    bool finish(PlaneTrack& track, LineProjection& projection, std::string& error);

  private:
    struct Kept {
        double lat, lon, ele;
        double along;  // geodesic length from the first point
        bool tunnel, bridge;
        std::int16_t speed;
    };
    void keep(const GeoPoint& point);

    std::int32_t longestKept_;
    std::string error_;
    std::vector<std::string> warnings_;
    bool newSegment_ = true;
    std::size_t segments_ = 0;
    std::size_t points_ = 0;  // distinct points in a row
    GeoPoint last_;
    double along_ = 0;  // geodesic length up to last_
    bool lastKept_ = false;
    bool allHeights_ = true;
    double south_ = 90, north_ = -90, west_ = 180, east_ = -180;
    std::vector<Kept> kept_;
};

// A track held whole, through a TrackBuilder.
bool buildPlaneTrack(const TrackInput& input, std::int32_t longestKept, PlaneTrack& track,
                     LineProjection& projection, std::string& error);

// Lays the route's metres anew along `along`, the length up to each present metre of a smoother
// track through them: points that scatter zigzag, and their polyline is longer than the line
// (9 % for 3 m of scatter on points every 10 m). The positions, heights and tags move with the
// metres; the route takes the smoother track's length.
void relayMetres(PlaneTrack& track, const std::vector<double>& along);

// The route metre nearest to a projected point, by a search over the resampled track.
std::int32_t nearestMetre(const PlaneTrack& track, double east, double north);

}  // namespace scenario
