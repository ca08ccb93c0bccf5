// Reads a GPX 1.1 document: its tracks, or its routes when it has none, and its named waypoints.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tool/import/track_input.h"

namespace scenario {

// False with `error` set when the document is malformed, declares a document type or an entity
// (entities never expand), or holds a coordinate out of range.
// The document is read in pieces, and each track point goes to `points` as it is read.
bool readGpx(std::istream& in, TrackSink& points, std::vector<NamedPlace>& places,
             std::string& error);
// The same over a document in memory, its points held whole.
bool readGpx(std::string_view bytes, TrackInput& track, std::string& error);

}  // namespace scenario
