// The compile and check commands' pipeline: read both sources, compile them under the names the
// compile step expects, print every diagnostic and the summary. The author's files are only
// read: the compile step's deletions apply to the copies in memory.
#include "tool/cli/source_compile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "base/file_store.h"
#include "base/platform.h"
#include "base/text_encoding.h"
#include "compiler/track_model.h"
#include "report/diagnostic.h"
#include "report/error_meanings.h"
#include "report/exit_status.h"
#include "tool/check/checker.h"
#include "tool/check/compile_session.h"
#include "tool/check/diagnostics.h"
#include "tool/check/line_record.h"
#include "tool/check/timetable_warnings.h"
#include "tool/cli/run_inputs.h"
#include "tool/route/cell_origins.h"
#include "tool/timing/stock_file.h"

namespace scenario {
namespace fs = std::filesystem;
namespace {

// Why a file cannot be read, as the system says it.
std::string readFailureReason(const fs::path& path) {
    // A directory is reported as EISDIR, since opening one may not fail at all.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::strerror(EISDIR);
    // errno is cleared so that a value left over from an earlier call is not reported; when the
    // open sets none, the text is "read failed".
    errno = 0;
    std::ifstream probe(path, std::ios::binary);
    return errno != 0 ? std::strerror(errno) : "read failed";
}

// Which warnings the author wants, from the -W options.
struct WarningChoice {
    // The names of the warnings switched off; the transparent comparator lets lookups be made
    // without building a std::string.
    std::set<std::string, std::less<>> off;
    bool asErrors = false;

    bool wanted(const Diagnostic& w) const { return off.count(w.name) == 0; }
};

// Each -W value is either "error" or "no-NAME" with NAME a known warning. "no-foo" yields "foo"; a
// value without "no-" yields an empty name and is refused, as is a bare "no-". The first refused
// value is passed back through refused, and the values after it are not looked at.
std::optional<WarningChoice> warningChoice(const std::vector<std::string>& options,
                                           std::string& refused) {
    WarningChoice choice;
    const std::vector<std::string_view> names = warningNames();
    for (const std::string& option : options) {
        if (option == "error") {
            choice.asErrors = true;
            continue;
        }
        const std::string_view name =
            std::string_view(option).substr(option.rfind("no-", 0) == 0 ? 3 : option.size());
        if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) {
            refused = option;
            return std::nullopt;
        }
        // A name given twice is kept once.
        choice.off.emplace(name);
    }
    return choice;
}

void report(const ScenarioBuild& build, const std::vector<Diagnostic>& warnings,
            const SourceCompile& request, const CompileOutcome& outcome, const FileShown& shown,
            std::ostream& err) {
    for (const std::string& line : diagnosticLines(build, warnings, shown)) err << line << '\n';
    const std::string note = outcomeNote(outcome, request.command);
    if (!note.empty()) err << note << '\n';
}

nlohmann::json summary(const SourceCompile& request, const ScenarioBuild& build,
                       const CompileSession& session, const CompileStore& store,
                       const FileShown& shown) {
    const CompileOutcome& outcome = session.outcome;
    const std::size_t compiledErrors = session.compiledErrors;
    nlohmann::json j;
    j["exitStatus"] = outcome.status;
    j["scenarioName"] = request.scenarioName;
    j["trainNumber"] = request.trainNumber;
    j["errorCode"] = build.errorCode;
    j["errorPosition"] = build.errorPosition;
    // A code of 0 means no error, and it gets an empty meaning.
    j["errorMeaning"] = build.errorCode == 0 ? "" : errorMeaning(build.errorCode);
    // The error the compile itself recorded last, not one the checker found after it.
    const Diagnostic* last = compiledErrors == 0 ? nullptr : &build.errors[compiledErrors - 1];
    // The error's file and line are given only when it has a line number above 0; otherwise they
    // are "" and 0.
    const bool hasLine = last != nullptr && last->location.line > 0;
    j["errorFile"] = hasLine ? shown(last->location.file) : "";
    j["errorLine"] = hasLine ? last->location.line : 0;
    // The detail is held in Windows-1252 and is turned into UTF-8 for the JSON.
    j["errorDetail"] = last != nullptr ? utf8FromWindows1252(last->detail) : "";
    j["failure"] = outcome.failure;
    j["files"] = store.written;
    j["outputs"] = nlohmann::json::array();
    // Each written file is listed with the state "unchanged" when the store found it the same;
    // "written" otherwise.
    for (const std::string& file : store.written) {
        const bool same = std::find(store.unchanged.begin(), store.unchanged.end(), file) !=
                          store.unchanged.end();
        j["outputs"].push_back({{"file", file}, {"state", same ? "unchanged" : "written"}});
    }
    j["errors"] = errorsJson(build, shown);
    j["warnings"] = warningsJson(session.warnings, shown);
    return j;
}

std::int32_t lineOf(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::int32_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Why a file given as UTF-8 could not be converted, with its line; `refused` is what the
// conversion stopped at.
std::string utf8InputProblem(std::string_view bytes, const std::string& refused) {
    // There are two cases: bytes that are not UTF-8 at all, or valid UTF-8 holding a character
    // that Windows-1252 lacks.
    const Utf8Scan scan = scanUtf8(bytes);
    if (!scan.valid) {
        // The first malformed byte is shown both as hex and as its Windows-1252 character.
        const std::string_view at = bytes.substr(scan.firstMalformed, 1);
        return fmt::format(
            "{}: the file is not UTF-8: byte 0x{:02X} (\"{}\" in Windows-1252) cannot stand "
            "there; a Windows-1252 file needs no --input-encoding",
            lineOf(bytes, scan.firstMalformed), static_cast<unsigned char>(at[0]),
            printableFromWindows1252(at));
    }
    // The text is UTF-8, so the refused character's first occurrence is where conversion stopped.
    return fmt::format("{}: holds \"{}\", which Windows-1252 cannot hold",
                       lineOf(bytes, bytes.find(refused)), refused);
}

}  // namespace

// The checks come in order: the output path, the -W options, then both sources; a failure at any
// step prints one message and returns 2 before anything is compiled.
int runSourceCompile(const SourceCompile& request, std::ostream& out, std::ostream& err) {
    // A missing directory is made when the first file is written; a file in its place can be
    // refused before any work.
    std::error_code ec;
    // With the error_code overloads a failed query yields false, so only an existing path that is
    // not a directory is refused here.
    if (request.outDirectory && fs::exists(pathFromText(*request.outDirectory), ec) &&
        !fs::is_directory(pathFromText(*request.outDirectory), ec)) {
        err << fmt::format("scenario {}: {} is not a directory\n", request.command,
                           *request.outDirectory);
        return kExitFileFailure;
    }
    std::string refusedOption;
    const std::optional<WarningChoice> choice =
        warningChoice(request.warningOptions, refusedOption);
    if (!choice) {
        err << fmt::format("scenario {}: no warning is named by -W{}\n", request.command,
                           refusedOption);
        return kExitFileFailure;
    }
    // Both files are read before either is checked; a failed read is reported for the line file
    // first.
    std::optional<std::string> line = readWholeFile(pathFromText(request.lineFile));
    std::optional<std::string> train = readWholeFile(pathFromText(request.trainFile));
    // The pairs hold pointers, so a converted text replaces the bytes that were read, in place.
    for (auto [bytes, path] :
         {std::pair{&line, &request.lineFile}, std::pair{&train, &request.trainFile}}) {
        if (!*bytes) {
            err << fmt::format("scenario {}: cannot read {}: {}\n", request.command, *path,
                               readFailureReason(pathFromText(*path)));
            return kExitFileFailure;
        }
        // Only "utf-8" converts; with any other value the bytes are compiled just as they were
        // read.
        if (request.inputEncoding != "utf-8") continue;
        std::string refused;
        std::optional<std::string> converted = windows1252FromUtf8OrRefuse(**bytes, refused);
        if (!converted) {
            err << fmt::format("scenario {}: {}:{}\n", request.command, *path,
                               utf8InputProblem(**bytes, refused));
            return kExitFileFailure;
        }
        *bytes = std::move(*converted);
    }

    ScenarioBuild build;
    std::string refused;
    // The names are held in Windows-1252 as the compile stores them; either conversion failing
    // ends the command with 2, and the message names the refused character.
    const std::optional<std::string> storedName =
        windows1252FromUtf8OrRefuse(request.scenarioName, refused);
    const std::optional<std::string> storedNumber =
        windows1252FromUtf8OrRefuse(request.trainNumber, refused);
    if (!storedName || !storedNumber) {
        err << fmt::format("scenario {}: the name holds \"{}\", which Windows-1252 cannot hold\n",
                           request.command, refused);
        return kExitFileFailure;
    }
    build.scenarioName = *storedName;
    build.trainNumber = *storedNumber;
    const ScenarioIdentity names = build.identity();
    CompileStore store(request.outDirectory);
    store.alwaysWrite = request.alwaysWrite;
    // Gives the file names the store writes back in the names as the user typed them. With the
    // stored name "Nord" and number "12", "Nord_12-.txt" becomes the request's name, "_", the
    // request's number and "-.txt"; "Nord_linea.txt" keeps its rest, even when the number's bytes
    // begin it.
    store.fileNameOf = [&](const std::string& name) {
        const std::string stored = names.scenarioName + "_";
        if (name.rfind(stored, 0) != 0) return name;
        std::string rest = name.substr(stored.size());
        if (rest.rfind(names.trainNumber, 0) == 0 && rest.rfind("linea", 0) != 0)
            rest = request.trainNumber + rest.substr(names.trainNumber.size());
        return request.scenarioName + "_" + rest;
    };
    // The store holds the source texts so that the compile works on copies in memory.
    store.holdSources(names, *line, *train);
    // Maps the compiled names to the author's own paths, for the diagnostics and the summary.
    const FileShown shown = sourceFilesShown(names, request.lineFile, request.trainFile);

    SessionOptions options;
    options.buildPlan = request.buildPlan;
    options.store = &store;
    // The cells' records serve only to place errors: a compile that has some runs again for them.
    options.watchOnlyToPlace = true;
    // Captures choice by reference; it lives until the end of this function.
    options.wanted = [&](const Diagnostic& w) { return choice->wanted(w); };
    options.warningsAsErrors = choice->asErrors;
    options.writeOnError = request.writeOnError;
    // The line record is kept only for an output directory, and not at all when lineRecordFile
    // finds no cache directory.
    if (request.outDirectory)
        options.lineRecord = lineRecordFile(pathFromText(*request.outDirectory));
    std::optional<StockChoice> stock;
    std::optional<StationPlaces> places;
    // The stock is looked up beside the line file; stock.emplace() hands chooseCommandStock an
    // empty choice to fill.
    if (request.timing) {
        if (!chooseCommandStock(request.command, request.stockFile,
                                textFromPath(pathFromText(request.lineFile).parent_path()),
                                request.scenarioName, request.trainNumber, stock.emplace(), err))
            return kExitFileFailure;
        places.emplace(build);
        // Runs only after a clean compile, and reads build, stock and places by reference while
        // compileSession is still running.
        options.afterCleanCompile = [&] {
            return timetableWarnings(timing::timeBuild(build, stock->stock), &*places,
                                     request.margin);
        };
    }
    const CompileSession session = compileSession(build, *line, *train, options);
    report(build, session.warnings, request, session.outcome, shown, err);
    // The diagnostics go to err and the JSON summary to out, on one line; the replace handler puts
    // U+FFFD in place of invalid UTF-8 instead of throwing.
    if (request.json)
        out << summary(request, build, session, store, shown)
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    // The outcome's status is the exit status, with the warnings already counted by session.
    return session.outcome.status;
}

}  // namespace scenario
