// GPX is read in pieces and each point taken in as it comes, so a file of any size takes the
// memory of its route; GeoJSON is read whole, OpenStreetMap data through its own reader.
#include "tool/import/track_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "base/platform.h"
#include "tool/import/geojson_reader.h"
#include "tool/import/gpx_reader.h"

namespace scenario {

bool readPlaneTrack(const std::string& path, const OsmRequest& request, TrackInput& input,
                    PlaneTrack& track, LineProjection& projection, std::string& error) {
    std::ifstream in(pathFromText(path), std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    char head[1024] = {};
    in.read(head, sizeof head);
    if (looksLikeOsm(path, std::string_view(head, static_cast<std::size_t>(in.gcount()))))
        return readOsm(path, request, input, error) &&
               buildPlaneTrack(input, kLongestRoute, track, projection, error);
    in.clear();
    in.seekg(0);
    char first = 0;
    while (in.get(first) && first != 0 && std::strchr(" \t\r\n\xEF\xBB\xBF", first) != nullptr) {
    }
    in.clear();
    in.seekg(0);
    if (first != '{' && first != '[') {
        TrackBuilder builder(kLongestRoute);
        return readGpx(in, builder, input.places, error) &&
               builder.finish(track, projection, error);
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readGeoJson(bytes, input, error) &&
           buildPlaneTrack(input, kLongestRoute, track, projection, error);
}

}  // namespace scenario
