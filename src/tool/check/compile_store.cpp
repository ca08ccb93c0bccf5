// The compile step's file store for an author's sources, and the compile over it.
#include "tool/check/compile_store.h"

#include <exception>

#include "base/platform.h"
#include "output/compile_driver.h"
#include "report/diagnostic.h"
#include "report/error_meanings.h"
#include "report/exit_status.h"

namespace scenario {

// With no directory, `directory_` stays empty, so `pathOf` gives nothing and `writeInPieces`
// returns at once. Otherwise only the path is kept here; the directory itself waits for the first
// write.
CompileStore::CompileStore(const std::optional<std::string>& directory) {
    if (!directory) return;
    directoryPath_ = pathFromText(*directory);
    directory_.emplace(directoryPath_);
}

// `directoryMade_` makes `createDirectories` run at most once per store. It is called only after
// `mayWrite` has allowed a write, so a build that writes nothing leaves no directory.
void CompileStore::makeDirectory() {
    if (directoryMade_) return;
    createDirectories(directoryPath_);
    directoryMade_ = true;
}

// Routed through `writeInPieces` so that single-piece outputs get the same unchanged-or-replaced
// bookkeeping and identities.
void CompileStore::write(const std::string& name, std::string_view bytes) {
    writeInPieces(name, [bytes](ByteSink& sink) { sink.append(bytes); });
}

void CompileStore::writeInPieces(const std::string& name, const FileContent& content) {
    if (!directory_ || !mayWrite()) return;
    makeDirectory();
    const std::filesystem::path path = *pathOf(name);
    // The output named by `knownUnchanged` is neither encoded nor compared; its identity is read
    // from the file already on disk, and it counts as unchanged.
    bool replaced = name != knownUnchanged;
    // `operator[]` makes the entry, and each branch below fills it with the identity the file ends
    // with.
    std::optional<FileIdentity>& identity = identities[name];
    if (!replaced)
        identity = fileIdentity(path);
    else if (alwaysWrite)
        writeFileInPieces(path, content, &identity);
    else
        replaced = writeFileInPiecesIfChanged(path, content, &identity);
    // Each output reaching here goes into `written`; those not replaced are also copied into
    // `unchanged`.
    written.push_back(textFromPath(path));
    if (!replaced) unchanged.push_back(written.back());
}

std::optional<std::filesystem::path> CompileStore::pathOf(const std::string& name) const {
    if (!directory_) return std::nullopt;
    return directory_->pathOf(fileNameOf(name));
}

std::optional<std::string> CompileStore::read(const std::string& name) const {
    const std::optional<std::string_view> bytes = lend(name);
    if (!bytes) return std::nullopt;
    return std::string(*bytes);
}

// A view into the borrowed source text, without a copy.
std::optional<std::string_view> CompileStore::lend(const std::string& name) const {
    const auto it = sources_.find(name);
    if (it == sources_.end()) return std::nullopt;
    return it->second;
}

// Keyed by the build's own source file names, so a second call replaces the earlier texts under
// those names.
void CompileStore::holdSources(const ScenarioIdentity& names, std::string_view line,
                               std::string_view train) {
    sources_[names.lineSourceFile()] = line;
    sources_[names.trainSourceFile()] = train;
}

// Three endings. A stamping failure gives `kExitStamping`, with a message and `stampingError` made
// from its number and `stampingPlace` left default. Any exception gives `kExitFileFailure` with
// its message. Otherwise the status comes from whether a track cell table exists and from
// `build.errorCode`, with no message.
CompileOutcome compileBuild(ScenarioBuild& build, FileStore& files, bool buildPlan) {
    try {
        const std::optional<StampingFailure> stop =
            memorizza_percorso(build, files, buildPlan ? 1 : 0);
        if (stop)
            return {kExitStamping, stampingErrorText(std::to_string(stop->number)), stop->number};
    } catch (const std::exception& failure) {
        return {kExitFileFailure, failure.what()};
    }
    return {buildEndStatus(build.hasTrackCellTable(), build.errorCode), {}};
}

CompileOutcome compileInMemory(ScenarioBuild& build, std::string_view line, std::string_view train,
                               bool buildPlan) {
    // No directory, so every write is dropped. `line` and `train` outlive the store, which lives
    // only for this call.
    CompileStore store(std::nullopt);
    store.holdSources(build.identity(), line, train);
    return compileBuild(build, store, buildPlan);
}

}  // namespace scenario
