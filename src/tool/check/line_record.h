// The line pass's result kept on disk between compiles into one output directory, so that a
// compile after a train-file edit neither reads the line text again nor builds the plan.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "compiler/compile_step.h"
#include "source/file_names.h"
#include "tool/check/checker.h"

namespace scenario {

struct LineRecord {
    LineModel model;            // the build just after its line pass, without its plan
    LineTextCheck check;        // the checker's reading of the line text
    FileIdentity lineDataFile;  // the line data file as the compile wrote it or found it the same
};

// Where the record of compiles into `outDirectory` lives in the user's cache directory: one file
// per directory, the latest compile's. Nothing when the environment names no cache directory.
std::optional<std::filesystem::path> lineRecordFile(const std::filesystem::path& outDirectory);

// The record in `file` when this very program made it for these names and this line text, byte
// for byte, and for a line data file of identity `lineDataFile`; nothing when it is missing,
// unreadable, damaged or made for anything else.
std::optional<LineRecord> readLineRecord(const std::filesystem::path& file,
                                         const ScenarioIdentity& names, std::string_view lineBytes,
                                         const std::optional<FileIdentity>& lineDataFile);

// Replaces `file` with the record, all or nothing, its directory made if missing. A failure is
// passed over, as is a record too large to be worth keeping: the record only saves time.
void writeLineRecord(const std::filesystem::path& file, const ScenarioIdentity& names,
                     std::string_view lineBytes, const LineRecord& record);

}  // namespace scenario
