// Only the head of a file is read to tell OpenStreetMap data, which its reader streams, from
// the documents read whole.
#include "tool/import/track_file.h"

#include <fstream>
#include <iterator>

#include "base/platform.h"
#include "tool/import/geojson_reader.h"
#include "tool/import/gpx_reader.h"

namespace scenario {

bool readTrackFile(const std::string& path, const OsmRequest& request, TrackInput& track,
                   std::string& error) {
    std::ifstream in(pathFromText(path), std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    char head[1024] = {};
    in.read(head, sizeof head);
    if (looksLikeOsm(path, std::string_view(head, static_cast<std::size_t>(in.gcount()))))
        return readOsm(path, request, track, error);
    in.clear();
    in.seekg(0);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t start = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool json = start != std::string::npos && (bytes[start] == '{' || bytes[start] == '[');
    return json ? readGeoJson(bytes, track, error) : readGpx(bytes, track, error);
}

}  // namespace scenario
