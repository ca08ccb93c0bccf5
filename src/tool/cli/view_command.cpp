// scenario view: gather the route's data (from the three compiled files, or from a compile of the
// sources in memory that writes nothing), fill the page, write it.
#include "tool/cli/view_command.h"

#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <utility>

#include "base/file_store.h"
#include "base/platform.h"
#include "base/text_encoding.h"
#include "report/exit_status.h"
#include "source/file_names.h"
#include "tool/check/compile_session.h"
#include "tool/check/file_name_part.h"
#include "tool/cli/import_command.h"
#include "tool/cli/input_options.h"
#include "tool/cli/run_inputs.h"
#include "tool/import/track_outline.h"
#include "tool/route/cell_origins.h"
#include "tool/timing/stock_file.h"
#include "tool/view/source_view.h"
#include "tool/view/view_data.h"
#include "tool/view/view_page.h"

namespace scenario {
namespace {

// Asks timing to keep the run as well as its result, for viewFiles' chart.
timing::TimingOptions keepingTheRun() {
    timing::TimingOptions options;
    options.keepRun = true;
    return options;
}

// The outline as the page draws it: the track's metres, each as its step from the one before,
// and its points as the plan's.
std::string outlineText(const std::string& file, const TrackOutline& outline) {
    // The JSON object holds file, length and dm, then whatever writePlaneSteps adds for the
    // points.
    JsonWriter out;
    out.open('{');
    out.key("file");
    // Only the file's name goes on the page, not its directory.
    out.string(textFromPath(pathFromText(file).filename()));
    out.key("length");
    out.number(std::int64_t{outline.length});
    out.key("dm");
    out.open('[');
    // dm holds each point's step in metres from the one before, the first one from 0: metres 0,
    // 120, 250 give [0, 120, 130].
    std::int32_t lastMetre = 0;
    for (const OutlinePoint& p : outline.points) {
        out.number(std::int64_t{p.metre - lastMetre});
        lastMetre = p.metre;
    }
    out.close(']');
    writePlaneSteps(out, outline.points.size(), [&](std::size_t i) {
        return std::pair{outline.points[i].first, outline.points[i].second};
    });
    out.close('}');
    return out.take();
}

// The track's outline for the page, or null without --track; false after saying why it cannot
// be had.
bool readTrack(const ViewOptions& options, std::string& track, std::ostream& err) {
    // Without --track, track stays empty and writePage leaves the page without one.
    if (options.trackFile.empty()) return true;
    TrackOutline outline;
    std::string error;
    if (!outlineOfTrack(options.trackFile, {options.from, options.to, options.relation}, outline,
                        error)) {
        // A track that cannot be read ends the command before any input is read or any page is
        // written.
        err << fmt::format("scenario view: {}: {}; no page written\n", options.trackFile, error);
        return false;
    }
    track = outlineText(options.trackFile, outline);
    return true;
}

// A failed write is caught and returns 2; a written page prints its path on out.
int writePage(const ViewOptions& options, PageData data, const std::string& track,
              std::ostream& out, std::ostream& err) {
    if (!track.empty()) data.setText("track", track);
    try {
        writeWholeFile(pathFromText(options.outFile), viewPage(data.text()));
    } catch (const std::exception& failure) {
        err << fmt::format("scenario view: {}\n", failure.what());
        return kExitFileFailure;
    }
    out << options.outFile << '\n';
    return kExitClean;
}

// Here inputs[0] is the directory of compiled files.
int viewFiles(const ViewOptions& options, const std::string& track, std::ostream& out,
              std::ostream& err) {
    const std::optional<ScenarioFiles> read =
        readCommandFiles("view", options.inputs[0], options.scenarioName, options.trainNumber, err);
    if (!read) return kExitFileFailure;
    const ScenarioFiles& files = *read;
    StockChoice stock;
    // The stock is looked up relative to the directory of the compiled files.
    if (!chooseCommandStock("view", options.stockFile, options.inputs[0], options.scenarioName,
                            options.trainNumber, stock, err))
        return kExitFileFailure;
    ViewInput input;
    // The lambda runs only when viewData calls it; files and stock, held by reference, live until
    // viewFiles returns.
    input.timing = [&] {
        return viewTiming(
            timing::timeFiles(files.cells, files.table, &files.plan, stock.stock, keepingTheRun()),
            stock);
    };
    input.routeLength = routeLengthOf(files.table);
    input.title = viewTitle(options.scenarioName, options.trainNumber, input.routeLength);
    input.origin = "files";
    input.cells = &files.cells;
    input.stations = &files.table;
    // A named local, so that input.plan still points at it when viewData runs.
    const PlanTexts plan = planTexts(routeFrom(files).plan);
    input.plan = &plan;
    return writePage(options, viewData(input), track, out, err);
}

int viewSources(const ViewOptions& options, const std::string& track, std::ostream& out,
                std::ostream& err) {
    const std::string& lineFile = options.inputs[0];
    const std::string& trainFile = options.inputs[1];
    const std::optional<std::string> line = readWholeFile(pathFromText(lineFile));
    const std::optional<std::string> train = readWholeFile(pathFromText(trainFile));
    // When both reads fail, only the line file is named.
    if (!line || !train) {
        err << fmt::format("scenario view: cannot read {}\n", line ? trainFile : lineFile);
        return kExitFileFailure;
    }
    SourceView view = viewOfSources(lineFile, trainFile, *line, *train, options.scenarioName,
                                    options.trainNumber, "view", options.stockFile);
    // A stock error returns 2 with no page written.
    if (!view.stockError.empty()) {
        err << fmt::format("scenario view: {}\n", view.stockError);
        return kExitFileFailure;
    }
    const int written = writePage(options, std::move(view.data), track, out, err);
    // A failed write's status comes first; otherwise the compile's status (1, 3 or 4, as the
    // footer says) is returned, with the page written all the same.
    return written != kExitClean ? written : view.status;
}

}  // namespace

void declareViewOptions(CLI::App& command, ViewOptions& options) {
    command.description(
        "From a directory of compiled files (DIR --name NAME --train NUMBER), or from a line\n"
        "and a train source file (LINE_FILE TRAIN_FILE), compiled in memory with nothing\n"
        "written but the page. The page needs no network and no other file: the plan, the\n"
        "elevation, gradients, curves, speed limits and the objects along the route on one\n"
        "distance axis, every cell's fields on hover, and the diagnostics of the sources. The\n"
        "train's fastest run (as scenario timing computes it) over the speed limits, and the\n"
        "timetable against it on a time-distance chart, with the sections in a table.");
    addInputOption(command, options.inputs, "DIR, or LINE_FILE TRAIN_FILE");
    addNameOptions(command, options.scenarioName, options.trainNumber);
    command.add_option("-o,--output", options.outFile, "The HTML file to write")->required();
    addStockOption(command, options.stockFile,
                   "Stock file (JSON) for the fastest run, as scenario timing reads it");
    CLI::Option* track = command.add_option(
        "--track", options.trackFile,
        "A GPX, GeoJSON or OpenStreetMap track drawn under the plan, aligned as scenario\n"
        "import aligns them");
    // Each of --from, --to and --relation also needs --track, besides the conditions
    // addOsmPathOptions sets among them.
    for (CLI::Option* path : addOsmPathOptions(command, options.from, options.to, options.relation))
        path->needs(track);
    command.footer(
        "Exit status: 0 written; from sources 1 data error, 3 stamp slot taken, 4 no route\n"
        "length (the page is written all the same, with the diagnostics); 2 a file cannot be\n"
        "read, decoded or written (the track too), or a usage error.");
}

// The track is read first, so a bad one leaves no page. Two inputs are sources, and one input is a
// directory.
int runViewCommand(const ViewOptions& options, std::ostream& out, std::ostream& err) {
    std::string track;
    if (!readTrack(options, track, err)) return kExitFileFailure;
    if (options.inputs.size() == 2) return viewSources(options, track, out, err);
    return viewFiles(options, track, out, err);
}

}  // namespace scenario
