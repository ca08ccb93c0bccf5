// scenario import: a real line's geometry from a GPX, GeoJSON or OpenStreetMap track.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tool/import/import_options.h"

namespace scenario {

void declareImportOptions(CLI::App& command, ImportOptions& options);

// --from and --to, or --relation: the path through OpenStreetMap data, as import and view take it.
std::vector<CLI::Option*> addOsmPathOptions(CLI::App& command, std::string& from, std::string& to,
                                            std::string& relation);
int runImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenario
