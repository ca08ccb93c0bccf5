// A track file of any kind the import reads, on the plane: OpenStreetMap data by its name or
// first bytes, GeoJSON by its opening brace or bracket, GPX otherwise.
#pragma once

#include <string>

#include "tool/import/osm_reader.h"
#include "tool/import/plane_track.h"
#include "tool/import/track_input.h"

namespace scenario {

// False with `error` set when the file cannot be read, its reader refuses it, or the track is
// no route (too short, too long, segments too far apart). `input` keeps the named places and
// whatever the reader holds whole; `request` chooses the path through OpenStreetMap data and is
// not read for the other kinds.
bool readPlaneTrack(const std::string& path, const OsmRequest& request, TrackInput& input,
                    PlaneTrack& track, LineProjection& projection, std::string& error);

}  // namespace scenario
