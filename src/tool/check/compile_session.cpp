// One compile of an author's sources with the checker beside it, and the errors after the first
// found by compiling again with the records that raised them passed over.
#include "tool/check/compile_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "output/compile_driver.h"
#include "report/diagnostic.h"
#include "report/error_meanings.h"
#include "report/exit_status.h"
#include "source/field_reader.h"
#include "tool/check/checker.h"
#include "tool/check/error_places.h"
#include "tool/check/line_record.h"
#include "tool/route/cell_origins.h"

namespace scenario {

namespace {

// How a run of the compile driver, or of its halves, ended.
CompileOutcome outcomeOf(const ScenarioBuild& build,
                         const std::function<std::optional<StampingFailure>()>& run) {
    try {
        if (const std::optional<StampingFailure> stop = run())
            return {kExitStamping, stampingErrorText(std::to_string(stop->number)), stop->number};
    } catch (const std::exception& failure) {
        return {kExitFileFailure, failure.what()};
    }
    return {buildEndStatus(build.hasTrackCellTable(), build.errorCode), {}};
}

}  // namespace

KeptLineModel::KeptLineModel() = default;
KeptLineModel::~KeptLineModel() = default;

bool KeptLineModel::holds(const ScenarioIdentity& names, std::string_view lineBytes) const {
    return held_ && names.scenarioName == names_.scenarioName &&
           names.trainNumber == names_.trainNumber && lineBytes.size() == lineBytes_.size() &&
           lineBytes == lineBytes_;
}

void KeptLineModel::keep(const ScenarioIdentity& names, std::string_view lineBytes,
                         const ScenarioBuild& build, bool trainPassRuns,
                         const CellOrigins& origins) {
    forget();
    model_.build = build;
    model_.build.cellWatcher = nullptr;
    model_.build.trainReading = nullptr;
    model_.trainPassRuns = trainPassRuns;
    origins_ = std::make_unique<CellOrigins>(origins, model_.build);
    names_ = names;
    lineBytes_.assign(lineBytes);
    held_ = true;
}

void KeptLineModel::forget() {
    held_ = false;
    origins_.reset();
    check_.reset();
    model_ = LineModel();
}

namespace {

// A compile whose cells are watched, so that its errors can be placed; `place` places the first
// `count` of them, those of this compile.
class WatchedCompile {
  public:
    // Watches through `given` when the caller keeps the origins for more than placing errors.
    // With `kept` (and no `given`), runs on a copy of its line model when it holds the line text,
    // and keeps the line model when it does not.
    // With `lineModel` (and no `kept`), the build after its line pass is copied there. With
    // `watchOnlyToPlace` (and neither `given` nor `kept`), the compile runs with the build's own
    // watcher, and only one that has something to place runs again, watched, in memory.
    WatchedCompile(ScenarioBuild& build, CompileStore& files, bool buildPlan,
                   const SourceTexts& texts, CellOrigins* given = nullptr,
                   KeptLineModel* kept = nullptr, LineModel* lineModel = nullptr,
                   bool watchOnlyToPlace = false)
        : texts_(texts) {
        if (given != nullptr || kept == nullptr) {
            if (given == nullptr && !watchOnlyToPlace) own_.emplace(build);
            origins_ = given != nullptr ? given : own_ ? &*own_ : nullptr;
            if (lineModel == nullptr) {
                outcome = compileBuild(build, files, buildPlan);
            } else {
                outcome = outcomeOf(build, [&] {
                    const bool trainPassRuns = startWithLinePass(build, files, buildPlan ? 1 : 0);
                    lineModel->build = build;
                    lineModel->build.cellWatcher = nullptr;
                    lineModel->build.trainReading = nullptr;
                    lineModel->trainPassRuns = trainPassRuns;
                    return finishAfterLinePass(build, trainPassRuns, files);
                });
            }
            if (origins_ == nullptr) {
                if (outcome.status == kExitClean && build.errors.empty()) return;
                // The same compile again gives the same errors, now with the cells' records.
                watched_.emplace();
                watched_->scenarioName = build.scenarioName;
                watched_->trainNumber = build.trainNumber;
                own_.emplace(*watched_);
                origins_ = &*own_;
                CompileStore memory(std::nullopt);
                memory.holdSources(texts.names, texts.line, texts.train);
                compileBuild(*watched_, memory, buildPlan);
            }
        } else if (kept->holds(texts.names, texts.line)) {
            const bool trainPassRuns = kept->model().trainPassRuns;
            const auto finish = [&] {
                resumeFrom(build, kept->model());
                return outcomeOf(build,
                                 [&] { return finishAfterLinePass(build, trainPassRuns, files); });
            };
            // The cells' records serve only to place errors: a clean compile runs unwatched, and
            // one that is not runs again, watched, on the sources its reading deleted.
            outcome = finish();
            if (outcome.status == kExitClean && build.errors.empty()) return;
            files.holdSources(texts.names, texts.line, texts.train);
            own_.emplace(kept->origins(), build);
            origins_ = &*own_;
            outcome = finish();
        } else {
            own_.emplace(build);
            origins_ = &*own_;
            outcome = outcomeOf(build, [&] {
                const bool trainPassRuns = startWithLinePass(build, files, buildPlan ? 1 : 0);
                kept->keep(texts.names, texts.line, build, trainPassRuns, *origins_);
                return finishAfterLinePass(build, trainPassRuns, files);
            });
        }
        origins_->finish();
        if (outcome.status == kExitStamping)
            outcome.stampingPlace =
                placedStampingError(outcome.stampingError, *origins_, texts).location;
    }
    void place(std::vector<Diagnostic>& errors, std::size_t count) const {
        if (origins_ == nullptr) return;  // a clean compile has no error to place
        placeErrors(std::span(errors.data(), std::min(count, errors.size())), *origins_, texts_);
    }

    CompileOutcome outcome{};

  private:
    std::optional<ScenarioBuild> watched_;  // watched by own_: declared before it
    std::optional<CellOrigins> own_;
    CellOrigins* origins_ = nullptr;
    const SourceTexts& texts_;
};

constexpr std::size_t kMostErrors = 50;
bool sameError(const Diagnostic& a, const Diagnostic& b) {
    return a.code == b.code && a.location.file == b.location.file &&
           a.location.line == b.location.line && a.position == b.position;
}

// Blanks a line of a text, keeping every other byte where it stands.
void blankLine(std::string& text, std::int32_t line) {
    std::size_t start = 0;
    for (std::int32_t l = 1; l < line && start != std::string::npos; ++l) {
        start = text.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return;
    for (std::size_t i = start; i < text.size() && text[i] != '\n' && text[i] != '\r'; ++i)
        text[i] = ' ';
}

// The compile stops at a file's first error. To list the errors after it, compile again in
// memory with each record that raised one passed over, until no new error comes or the bound.
// The errors are compared as the compile records them, and kept placed.
void findLaterErrors(ScenarioBuild& build, const SourceTexts& texts, bool buildPlan) {
    const ScenarioIdentity& names = texts.names;
    std::string line(texts.line);
    std::string train(texts.train);
    std::vector<Diagnostic> blanked = build.errors;
    std::vector<Diagnostic> found = build.errors;
    while (build.errors.size() < kMostErrors) {
        for (const Diagnostic& e : blanked) {
            if (!e.location.hasLine()) continue;
            blankLine(e.location.file == names.lineSourceFile() ? line : train, e.location.line);
        }
        CompileStore store(std::nullopt);
        store.holdSources(names, line, train);
        ScenarioBuild again;
        again.scenarioName = names.scenarioName;
        again.trainNumber = names.trainNumber;
        const WatchedCompile compiled(again, store, buildPlan, texts);
        if (compiled.outcome.status == kExitStamping || compiled.outcome.status == kExitFileFailure)
            return;
        std::vector<Diagnostic> placed = again.errors;
        compiled.place(placed, placed.size());
        blanked.clear();
        for (std::size_t n = 0; n < again.errors.size(); ++n) {
            Diagnostic& e = again.errors[n];
            const bool known = std::any_of(found.begin(), found.end(),
                                           [&](const Diagnostic& k) { return sameError(k, e); });
            if (known || !e.location.hasLine() || build.errors.size() >= kMostErrors) continue;
            e.afterFirst = placed[n].afterFirst = true;
            blanked.push_back(e);
            found.push_back(e);
            build.errors.push_back(std::move(placed[n]));
        }
        if (blanked.empty()) return;
    }
}

// The checker beside the compile, on a thread of its own: it reads the line text, unless that
// part is kept from an earlier compile, then takes the train text's fields from the train pass as
// the pass reads them, reading the text itself only where the pass stopped short. The compile
// first needs its answer when it is about to write. Where no thread can be started, the check
// runs when first asked for.
class BackgroundCheck {
  public:
    BackgroundCheck(SourceText line, SourceText train,
                    std::shared_ptr<const LineTextCheck> lineCheck)
        : trainReading_(std::make_shared<FieldLog>()) {
        // Each way of starting the check takes a copy of it: the texts' views are shared.
        const auto texts = std::make_shared<const std::pair<SourceText, SourceText>>(
            std::move(line), std::move(train));
        const auto check = [texts, lineCheck, reading = trainReading_]() -> Found {
            std::shared_ptr<const LineTextCheck> linePart =
                lineCheck ? lineCheck
                          : std::make_shared<const LineTextCheck>(checkLineText(texts->first));
            CheckResult result = checkSourceTexts(*linePart, texts->second, nullptr, reading.get());
            return {std::move(linePart), std::move(result)};
        };
        try {
            pending_ = std::async(std::launch::async, check);
        } catch (const std::system_error&) {
            pending_ = std::async(std::launch::deferred, check);
        }
    }
    // The log the train pass adds its fields to. It must be finished before the answer is asked
    // for: the check waits on it.
    const std::shared_ptr<FieldLog>& trainReading() const { return trainReading_; }
    const CheckResult& result() {
        if (!found_) found_ = pending_.get();
        return found_->result;
    }
    const std::shared_ptr<const LineTextCheck>& linePart() {
        result();
        return found_->linePart;
    }

  private:
    struct Found {
        std::shared_ptr<const LineTextCheck> linePart;
        CheckResult result;
    };
    std::shared_ptr<FieldLog> trainReading_;
    std::future<Found> pending_;
    std::optional<Found> found_;
};

// Lends the checker's log to the train pass for one session: the build is the caller's. Made
// after the check and gone before it, so that a session left early still ends the log the check
// waits on.
class TrainReadingLent {
  public:
    TrainReadingLent(ScenarioBuild& build, std::shared_ptr<FieldLog> reading)
        : build_(build), reading_(std::move(reading)) {
        build_.trainReading = reading_.get();
    }
    ~TrainReadingLent() {
        build_.trainReading = nullptr;
        finish();
    }
    TrainReadingLent(const TrainReadingLent&) = delete;
    TrainReadingLent& operator=(const TrainReadingLent&) = delete;

    // Where no train pass read the text, or none will again: the check reads it itself.
    void finish() { reading_->finish(false); }

  private:
    ScenarioBuild& build_;
    std::shared_ptr<FieldLog> reading_;
};

// Records a clean line pass beside the line data file this compile wrote or found the same, so
// that the next compile of this line text can start after it.
void keepLineRecord(const SessionOptions& options, const ScenarioIdentity& names,
                    std::string_view line, LineModel lineModel,
                    const std::shared_ptr<const LineTextCheck>& check) {
    const auto planFile = options.store->identities.find(names.lineDataFile());
    if (planFile == options.store->identities.end() || !planFile->second ||
        lineModel.build.errorCode != 0 || !lineModel.build.errors.empty())
        return;
    LineRecord record{std::move(lineModel), *check, *planFile->second};
    writeLineRecord(*options.lineRecord, names, line, record);
}

// The line record that spares this compile its line pass, when it was made for this line text and
// the line data file is still the one it names.
std::optional<LineRecord> usableLineRecord(const SessionOptions& options,
                                           const ScenarioIdentity& names, std::string_view line) {
    if (!options.lineRecord || options.store == nullptr || !options.buildPlan ||
        options.store->alwaysWrite || options.writeOnError)
        return std::nullopt;
    const std::optional<std::filesystem::path> planFile =
        options.store->pathOf(names.lineDataFile());
    if (!planFile) return std::nullopt;
    return readLineRecord(*options.lineRecord, names, line, fileIdentity(*planFile));
}

// Runs the passes after the line pass on the record's model, unwatched, the line data file left
// as it is. True when that is the whole compile: a clean one, with no error to place. Otherwise
// the store is as it was before, for a whole compile.
// The record's model is taken, not copied.
bool finishFromRecord(ScenarioBuild& build, LineRecord& record, CompileStore& store,
                      const SourceTexts& texts, CompileOutcome& outcome) {
    CellWatcher* const watcher = build.cellWatcher;
    build.cellWatcher = nullptr;
    const bool trainPassRuns = record.model.trainPassRuns;
    resumeFrom(build, std::move(record.model));
    store.knownUnchanged = texts.names.lineDataFile();
    outcome = outcomeOf(build, [&] { return finishAfterLinePass(build, trainPassRuns, store); });
    store.knownUnchanged.clear();
    build.cellWatcher = watcher;
    if (outcome.status == kExitClean && build.errors.empty()) return true;
    store.written.clear();
    store.unchanged.clear();
    store.identities.clear();
    store.holdSources(texts.names, texts.line, texts.train);
    return false;
}

}  // namespace

CompileSession compileSession(ScenarioBuild& build, const std::string& line,
                              const std::string& train, const SessionOptions& options) {
    const ScenarioIdentity names = build.identity();
    // A caller's own watcher, or outputs to write, follow the whole compile.
    KeptLineModel* const kept =
        options.origins == nullptr && options.store == nullptr ? options.kept : nullptr;
    const bool lineKept = kept != nullptr && kept->holds(names, line) && kept->check();
    std::optional<LineRecord> record = usableLineRecord(options, names, line);
    std::shared_ptr<const LineTextCheck> lineCheck = lineKept ? kept->check() : nullptr;
    if (record) lineCheck = std::make_shared<const LineTextCheck>(std::move(record->check));
    // The checker borrows the texts: it is done before they go, as its destructor waits for it.
    BackgroundCheck checking({names.lineSourceFile(), line}, {names.trainSourceFile(), train},
                             lineCheck);
    TrainReadingLent lent(build, checking.trainReading());
    std::optional<CompileStore> ownStore;
    CompileStore* store = options.store;
    if (store == nullptr) {
        store = &ownStore.emplace(std::nullopt);
        store->holdSources(names, line, train);
    }
    const auto wanted = [&](const Diagnostic& w) { return !options.wanted || options.wanted(w); };
    const auto stops = [&](const std::vector<Diagnostic>& list) {
        return options.warningsAsErrors && std::any_of(list.begin(), list.end(), wanted);
    };
    store->mayWrite = [&] {
        if (options.writeOnError) return true;
        lent.finish();
        return build.errorCode == 0 && !stops(checking.result().warnings) && !stops(build.warnings);
    };

    const SourceTexts texts{names, line, train};
    CompileOutcome outcome;
    std::optional<WatchedCompile> compiled;
    std::optional<LineModel> lineModel;
    if (!record || !finishFromRecord(build, *record, *store, texts, outcome)) {
        if (options.lineRecord && options.store != nullptr && options.buildPlan && kept == nullptr)
            lineModel.emplace();
        compiled.emplace(build, *store, options.buildPlan, texts, options.origins, kept,
                         lineModel ? &*lineModel : nullptr,
                         // After the record's compile found something to place, this one will.
                         options.watchOnlyToPlace && !record);
        outcome = compiled->outcome;
    }
    store->mayWrite = [] { return true; };
    CompileSession session{outcome, {}, build.errors.size()};
    lent.finish();
    const CheckResult& check = checking.result();
    if (kept != nullptr && !lineKept) kept->keepCheck(checking.linePart());
    if (lineModel) keepLineRecord(options, names, line, std::move(*lineModel), checking.linePart());
    const auto keepWanted = [&](const std::vector<Diagnostic>& list) {
        for (const Diagnostic& w : list)
            if (wanted(w)) session.warnings.push_back(w);
    };
    keepWanted(check.warnings);
    keepWanted(build.warnings);
    if (options.afterCleanCompile && session.outcome.status == kExitClean)
        keepWanted(options.afterCleanCompile());
    if (compiled) compiled->place(build.errors, session.compiledErrors);
    if (session.outcome.status == kExitDataError) findLaterErrors(build, texts, options.buildPlan);
    // The program's own message follows; this line says which record is the cause.
    if (session.outcome.stampingPlace.hasLine())
        build.errors.push_back(
            makeError(session.outcome.stampingError, 0, session.outcome.stampingPlace));
    for (Diagnostic& e : build.errors)
        sayWhatToDo(e, {check.signRecords, check.stationRecords, check.filesLookSwapped});
    if (session.outcome.status == kExitClean && options.warningsAsErrors &&
        !session.warnings.empty())
        session.outcome.status = kExitDataError;
    return session;
}

std::string outcomeNote(const CompileOutcome& outcome, const std::string& command) {
    if (outcome.status == kExitStamping) return outcome.failure;
    if (outcome.status == kExitFileFailure)
        return fmt::format("scenario {}: {}", command, outcome.failure);
    if (outcome.status == kExitNoTrackCells) return std::string(kNoTrackCellsNote);
    return {};
}

SourceCheck checkSources(const std::string& lineBytes, const std::string& trainBytes,
                         const ScenarioIdentity& names, BuildWatch* watch, KeptLineModel* kept) {
    ScenarioBuild build;
    build.scenarioName = names.scenarioName;
    build.trainNumber = names.trainNumber;
    // A watch stands in front of the origins, which tell no watcher behind them.
    std::optional<CellOrigins> origins;
    SessionOptions options;
    if (watch != nullptr) {
        origins.emplace(build);
        watch->starts(build);
        options.origins = &*origins;
    }
    options.kept = kept;
    CompileSession session = compileSession(build, lineBytes, trainBytes, options);
    if (watch != nullptr) watch->ends(build, session.outcome, session.warnings);
    SourceCheck check{names, std::move(session.warnings)};
    for (Diagnostic& e : build.errors) check.diagnostics.push_back(std::move(e));
    if (session.outcome.status == kExitStamping && !session.outcome.stampingPlace.hasLine())
        check.diagnostics.push_back(makeError(session.outcome.stampingError, 0, {}));
    return check;
}

}  // namespace scenario
