// The import as a pipeline: read, project and resample, choose the records, write the texts,
// compile them in memory, and only when they compile clean write them and report.
#include "tool/import/import_run.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>

#include "base/file_store.h"
#include "base/platform.h"
#include "base/text_encoding.h"
#include "report/diagnostic.h"
#include "report/exit_status.h"
#include "source/file_names.h"
#include "tool/check/compile_session.h"
#include "tool/check/timetable_warnings.h"
#include "tool/import/elevation_source.h"
#include "tool/import/fidelity.h"
#include "tool/import/source_texts.h"
#include "tool/import/timetable_choice.h"
#include "tool/import/track_file.h"

namespace scenario {
namespace {

// The origin is named after the track file's last path component, extension included since
// filename() keeps it, put through stationName; any notes stationName gives go to a vector that is
// then dropped.
std::string originName(const std::string& path) {
    std::vector<std::string> ignored;
    return stationName(textFromPath(pathFromText(path).filename()), ignored);
}

// Where the plan starts on the globe, and its heading from grid north on the line's projection.
nlohmann::json planStart(const LineProjection& projection, const PlanFrame& frame) {
    // The plan's origin, in east and north metres on the projection, is turned back to latitude
    // and longitude; the bearing arrives in radians and leaves in degrees, so π/2 is reported as
    // 90.
    double lat = 0, lon = 0;
    projection.toGeo(frame.originEast, frame.originNorth, lat, lon);
    return {{"lat", lat}, {"lon", lon}, {"bearing", frame.bearing * 180 / std::numbers::pi}};
}

// "ALFA 8:00:00, BETA 8:12:00": where the train starts and ends, and when.
std::string timetableText(const ImportedLine& line) {
    // Only as many entries as both lists hold are shown; with no times or no stations the text is
    // empty.
    std::string text;
    const std::size_t count = std::min(line.times.size(), line.stations.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Every middle entry is skipped, so only the first and the last are written: with three
        // stations, i = 0 is written, i = 1 is skipped (1 < 2 and 2 < 3), and i = 2 follows after
        // ", ". A single station gives one entry.
        if (i > 0 && i + 1 < count) continue;
        text += fmt::format("{}{} {}", i > 0 ? ", " : "",
                            utf8FromWindows1252(line.stations[i].name), clockText(line.times[i]));
    }
    return text;
}

// Writes either a JSON object or lines of text, never both, from figures already measured; it
// neither changes nor checks them.
void printReport(std::ostream& out, const ImportOptions& options, const ImportedLine& line,
                 const StockChoice& stock, const LineProjection& projection,
                 const PlaneTrack& track, const CurveChoice& curves, const Fidelity& f,
                 const std::vector<std::string>& notes, const std::vector<std::string>& files) {
    // The record counts sit in a std::map, so the JSON lists them in key order; the text report
    // below leaves out the speed count.
    const std::map<std::string, std::size_t> records = {{"curve", line.curves.size()},
                                                        {"gradient", line.profile.gradients.size()},
                                                        {"tunnel", line.profile.tunnels.size()},
                                                        {"station", line.stations.size()},
                                                        {"speed", line.speeds.size()}};
    if (options.json) {
        nlohmann::json report = {
            {"files", files},
            {"maxDeviation", f.maxDeviation},
            {"meanDeviation", f.meanDeviation},
            {"maxDeviationAt", f.maxDeviationAt},
            {"planStretch", f.planStretch},
            {"trackLength", track.length},
            {"pointsLength", track.pointsLength},
            {"routeLength", track.routeLength},
            {"flat", line.flat},
            {"noisy", curves.noisy},
            {"planStart", planStart(projection, curves.frame)},
            {"records", records},
            {"timetable",
             {{"times", line.times},
              {"margin", line.margin},
              {"stock", stock.file.empty() ? nlohmann::json() : nlohmann::json(stock.file)}}},
            {"notes", notes}};
        // A flat line has no heights to be measured against, so its elevation figures are null
        // rather than zero.
        report["elevationMaxError"] =
            line.flat ? nlohmann::json() : nlohmann::json(f.elevationMaxError);
        report["elevationRms"] = line.flat ? nlohmann::json() : nlohmann::json(f.elevationRms);
        out << report.dump(2) << '\n';
        return;
    }
    for (const std::string& file : files) out << file << '\n';
    // On noisy points two lengths are reported: along the smoothed track and along the raw points.
    if (curves.noisy)
        out << fmt::format(
            "track {:.1f} m along the smoothed track ({:.1f} m along the geodesics between its "
            "scattered points), route {} m\n",
            track.length, track.pointsLength, track.routeLength);
    else
        out << fmt::format("track {:.1f} m along the geodesics, route {} m\n", track.length,
                           track.routeLength);
    out << fmt::format(
        "plan off the {}: max {:.2f} m at plan metre {}, mean {:.2f} m; route metre {} lies "
        "{:.1f} m along the drawn plan\n",
        curves.noisy ? "smoothed track" : "track", f.maxDeviation, f.maxDeviationAt,
        f.meanDeviation, track.routeLength, f.planStretch);
    if (curves.noisy)
        out << fmt::format("the points scatter: smoothed over {} m either side\n",
                           curves.smoothing);
    if (line.flat)
        out << "flat: the track has no elevation\n";
    else
        out << fmt::format("profile off the heights outside tunnels: max {:.2f} m, rms {:.2f} m\n",
                           f.elevationMaxError, f.elevationRms);
    out << fmt::format("records: {} curve, {} gradient, {} tunnel, {} station\n",
                       records.at("curve"), records.at("gradient"), records.at("tunnel"),
                       records.at("station"));
    // {:g} prints the margin without trailing zeros, so the default shows as 7.
    out << fmt::format("timetable: {}; each section's fastest run plus {:g} % ({})\n",
                       timetableText(line), line.margin,
                       stock.file.empty() ? "the default stock" : "stock " + stock.file);
    for (const std::string& note : notes) out << "note: " << note << '\n';
}

}  // namespace

// The steps run in a fixed order, and any failure before the files are written returns through
// `refuse` with kExitFileFailure. The heights must be in the track before the profile is chosen,
// and the train must compile once before its timetable can be timed.
int runImport(const ImportOptions& options, const StockChoice& stock, std::ostream& out,
              std::ostream& err) {
    // A long route's arrays of a metre each are made and dropped several times over: kept in the
    // heap, in large pages, instead of returned to the system, they are not faulted in afresh
    // each time nor a small page at a time (half of a 1000 km import's processor time).
    keepFreedMemory();
    // Prints the track path and the reason; since nothing is written until both compiles are
    // clean, an early refusal leaves the output folder untouched.
    const auto refuse = [&](const std::string& message) {
        err << "scenario import: " << options.track << ": " << message << "; nothing written\n";
        return kExitFileFailure;
    };
    TrackInput input;
    PlaneTrack track;
    LineProjection projection(0, 0);
    std::string error;
    if (!readPlaneTrack(options.track, {options.from, options.to, options.relation}, input, track,
                        projection, error))
        return refuse(error);
    // Before the rest: on scattered points it lays the route's metres anew, and a table of
    // heights counts the metres of the route that is written.
    const CurveChoice curves = chooseCurves(track);
    // When both are given, the table is applied before the tiles; either one failing refuses the
    // import.
    if (!options.elevationTable.empty() && !heightsFromTable(options.elevationTable, track, error))
        return refuse(error);
    if (!options.demDirectory.empty() &&
        !heightsFromTiles(options.demDirectory, projection, track, error))
        return refuse(error);
    ImportedLine line;
    line.origin = originName(options.track);
    line.routeLength = track.routeLength;
    line.speed = options.speed;
    // Speed records are made only when some point carries a positive limit; otherwise line.speeds
    // stays empty.
    if (std::any_of(track.speed.begin(), track.speed.end(), [](auto kmh) { return kmh > 0; }))
        line.speeds = speedLimits(track.speed, options.speed);
    line.flat = !track.hasElevation;
    line.curves = curves.records;
    if (!chooseProfile(track, line.profile, error)) return refuse(error);
    StationChoice stations;
    if (!chooseStations(input, projection, track, stations, error)) return refuse(error);
    line.stations = stations.stations;
    line.clock = options.clock;
    line.margin = options.margin;

    ScenarioBuild build;
    build.scenarioName = options.scenarioName;
    build.trainNumber = options.trainNumber;
    // The names are taken now because checkedClean replaces `build` on each call and copies them
    // back from here.
    const ScenarioIdentity names = build.identity();
    const std::string lineText = importedLineSource(line);
    // The timetable changes only the train file: its second compile starts after the line pass.
    KeptLineModel kept;
    SessionOptions keeping;
    keeping.kept = &kept;
    // Each call compiles afresh into a new ScenarioBuild. It is clean only with an exit of
    // kExitClean, no errors and no warnings, so a warning alone refuses the import. On failure
    // every diagnostic goes to `err`.
    const auto checkedClean = [&](const std::string& trainText) {
        build = ScenarioBuild();
        build.scenarioName = names.scenarioName;
        build.trainNumber = names.trainNumber;
        const CompileSession checked = compileSession(build, lineText, trainText, keeping);
        if (checked.outcome.status == kExitClean && build.errors.empty() &&
            checked.warnings.empty())
            return true;
        for (const Diagnostic& d : build.errors) err << diagnosticText(d, d.location.file) << '\n';
        for (const Diagnostic& d : checked.warnings)
            err << diagnosticText(d, d.location.file) << '\n';
        return false;
    };
    // The timetable is timed over the line compiled with its stations, then written in.
    if (!checkedClean(importedTrainSource(line, options.trainNumber)))
        return refuse("the files made from it do not check clean");
    // chooseTimetable reads the build left by the first compile and fills line.times, which the
    // train text is then made again from.
    if (!chooseTimetable(build, {stock.stock, options.margin, options.clock}, line.times, error))
        return refuse(error);
    const std::string trainText = importedTrainSource(line, options.trainNumber);
    if (!checkedClean(trainText)) return refuse("the files made from it do not check clean");
    // Measured on the build of the second compile, the one whose files are written.
    const Fidelity fidelity = measureFidelity(build, track, curves, line.profile.startHeight);

    std::vector<std::string> files;
    // File system failures arrive as exceptions, and each is reported with kExitFileFailure.
    try {
        const std::filesystem::path folder = pathFromText(options.outDirectory);
        createDirectories(folder);
        DirectoryStore directory(folder);
        directory.write(names.lineSourceFile(), lineText);
        directory.write(names.trainSourceFile(), trainText);
        // The report lists the paths as the store resolved them, not the names as given.
        files = {textFromPath(directory.pathOf(names.lineSourceFile())),
                 textFromPath(directory.pathOf(names.trainSourceFile()))};
    } catch (const std::exception& failure) {
        err << "scenario import: " << failure.what() << '\n';
        return kExitFileFailure;
    }
    // Track warnings come first, then the station notes, in the order the report prints them.
    std::vector<std::string> notes = track.warnings;
    notes.insert(notes.end(), stations.notes.begin(), stations.notes.end());
    printReport(out, options, line, stock, projection, track, curves, fidelity, notes, files);
    return kExitClean;
}

}  // namespace scenario
