// A track file of any kind the import reads: OpenStreetMap data by its name or first bytes,
// GeoJSON by its opening brace or bracket, GPX otherwise.
#pragma once

#include <string>

#include "tool/import/osm_reader.h"
#include "tool/import/track_input.h"

namespace scenario {

// False with `error` set when the file cannot be read or its reader refuses it. `request`
// chooses the path through OpenStreetMap data, and is not read for the other kinds.
bool readTrackFile(const std::string& path, const OsmRequest& request, TrackInput& track,
                   std::string& error);

}  // namespace scenario
