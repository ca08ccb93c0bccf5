// A track as the readers deliver it: geographic points in segments, each point carrying the
// tags of the stretch that ends at it, and the named places that become stations.
#pragma once

#include <string>
#include <vector>

namespace scenario {

struct GeoPoint {
    double lat = 0;
    double lon = 0;
    double ele = 0;
    bool hasEle = false;
    // Tags of the stretch from the previous point to this one.
    bool tunnel = false;
    bool bridge = false;
    int speed = 0;  // km/h, 0 where the input gives none
};

struct NamedPlace {
    std::string name;  // UTF-8, as the input holds it
    double lat = 0;
    double lon = 0;
};

// Where a reader puts the track's points as it reads them, segment by segment.
class TrackSink {
  public:
    virtual ~TrackSink() = default;
    // The next point starts a new segment.
    virtual void startSegment() = 0;
    virtual void add(const GeoPoint& point) = 0;
};

// A track held whole: a segment is made with its first point, so none is empty.
struct TrackInput : TrackSink {
    std::vector<std::vector<GeoPoint>> segments;
    std::vector<NamedPlace> places;

    void startSegment() override { newSegment_ = true; }
    void add(const GeoPoint& point) override {
        if (newSegment_ || segments.empty()) segments.emplace_back();
        newSegment_ = false;
        segments.back().push_back(point);
    }

  private:
    bool newSegment_ = true;
};

// Whether a coordinate pair is finite and inside the globe's ranges.
inline bool validCoordinates(double lat, double lon) {
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;  // false for NaN too
}

}  // namespace scenario
