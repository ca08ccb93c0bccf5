// scenario import: a real line's geometry from a GPX or GeoJSON track.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tool/import/import_options.h"

namespace scenario {

// What a build without the import family says of the commands that read a track.
inline constexpr std::string_view kWithoutImport =
    "not in this build (it needs GeographicLib, which the Windows build lacks)";

void declareImportOptions(CLI::App& command, ImportOptions& options);

// --from and --to, or --relation: the path through OpenStreetMap data, as import and view take it.
std::vector<CLI::Option*> addOsmPathOptions(CLI::App& command, std::string& from, std::string& to,
                                            std::string& relation);
int runImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenario
