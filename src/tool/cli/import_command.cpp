// scenario import: the options, and the run.
#include "tool/cli/import_command.h"

#include <optional>

#include "report/exit_status.h"
#include "tool/check/file_name_part.h"
#include "tool/cli/input_options.h"
#include "tool/cli/run_inputs.h"
#include "tool/import/import_run.h"

namespace scenario {
namespace {

// "H:MM:SS" or "HH:MM:SS" as seconds of the day; none for another text, and for midnight, which
// the train file reads as no time at all.
std::optional<std::int32_t> clockOfDay(const std::string& text) {
    // H or HH, then MM and SS of two digits each.
    const std::size_t colon = text.find(':');
    // The colon's place, index 1 or 2, fixes the hour's width; the text must then end exactly six
    // characters on from it, with a second colon three on. For example "8:05:09" has its colon at
    // 1, a size of 7 and ':' at 4, and "08:05:09" has its colon at 2 and a size of 8.
    if ((colon != 1 && colon != 2) || text.size() != colon + 6 || text[colon + 3] != ':')
        return std::nullopt;
    // Half-open index ranges of the hour, minute and second digits: for "8:05:09" they are [0,1),
    // [2,4) and [5,7).
    const std::size_t starts[] = {0, colon + 1, colon + 4};
    const std::size_t ends[] = {colon, colon + 3, colon + 6};
    std::int32_t fields[] = {0, 0, 0};
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t i = starts[k]; i < ends[k]; ++i) {
            // Any character that is not a digit refuses the whole text, a sign or a space
            // included.
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            // Builds each field in decimal, digit by digit: "05" gives 0, then 5.
            fields[k] = fields[k] * 10 + (text[i] - '0');
        }
    // Hours run to 23 and minutes and seconds to 59, so "24:00:00" and "08:60:00" are refused.
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
    // "8:05:09" gives 8·3600 + 5·60 + 9 = 29109 seconds.
    const std::int32_t clock = fields[0] * 3600 + fields[1] * 60 + fields[2];
    // Both "0:00:00" and "00:00:00" reach here with a clock of 0 and are refused.
    if (clock == 0) return std::nullopt;
    return clock;
}

}  // namespace

// --to needs --from and --relation excludes --from, so --to given with --relation is refused as
// well, since its --from cannot be there.
std::vector<CLI::Option*> addOsmPathOptions(CLI::App& command, std::string& from, std::string& to,
                                            std::string& relation) {
    CLI::Option* start =
        command.add_option("--from", from, "OpenStreetMap: the station the line starts at");
    CLI::Option* end =
        command.add_option("--to", to, "OpenStreetMap: the station it ends at")->needs(start);
    CLI::Option* route = command
                             .add_option("--relation", relation,
                                         "OpenStreetMap: a route=train relation's id or name, "
                                         "instead")
                             ->excludes(start);
    // The order start, end, route is what callers get; view makes each of the three need its
    // --track.
    return {start, end, route};
}

void declareImportOptions(CLI::App& command, ImportOptions& options) {
    command.description(
        "Writes NAME_linea.txt and NAME_NUMBER-.txt into DIR: the route length along the track,\n"
        "curves chosen by running the line pass's plan steps along it, gradients from its\n"
        "heights, tunnels from its tags, and stations from its named points. Prints how far\n"
        "the compiled plan strays from the track. From OpenStreetMap data, the track is the\n"
        "shortest rail path between two stations, or a train route relation, and its maxspeed\n"
        "tags become speed limits.");
    command
        .add_option("TRACK", options.track, "GPX 1.1, GeoJSON, or OpenStreetMap XML or PBF file")
        ->required();
    command.add_option("--name", options.scenarioName, "Scenario name")
        ->required()
        ->check(fileNamePart());
    command.add_option("--train", options.trainNumber, "Train number")
        ->required()
        ->check(fileNamePart());
    command
        .add_option("--out", options.outDirectory, "Directory for the two files, made if missing")
        ->capture_default_str();
    // Speeds of 5 to 300 km/h in steps of 5: 85 passes, while 87 gets "must be a multiple of 5".
    command.add_option("--speed", options.speed, "Speed limit over the whole line, km/h")
        ->check(CLI::Range(5, 300))
        ->check([](const std::string& text) {
            // An empty string is CLI11's sign that the value is accepted.
            return std::stoi(text) % 5 == 0 ? std::string() : "must be a multiple of 5";
        })
        ->capture_default_str();
    // The path options' pointers are dropped here: import puts no further conditions on them.
    addOsmPathOptions(command, options.from, options.to, options.relation);
    command.add_option("--elevation", options.elevationTable,
                       "Heights from a CSV file of route metre, metres (over the track's own)");
    // --dem and --elevation are two sources of heights, and only one may be given.
    command
        .add_option("--dem", options.demDirectory,
                    "Heights from a folder of SRTM .hgt tiles, 1 or 3 arc-seconds")
        ->excludes("--elevation");
    addStockOption(command, options.stockFile,
                   "Stock file (JSON) the timetable is timed with, as scenario timing reads it");
    addMarginOption(command, options.margin,
                    "The timetable's margin over each section's fastest run, per cent")
        ->capture_default_str();
    // The callback dereferences clockOfDay's result at once; it relies on CLI11 running the
    // validator below, which refuses any text clockOfDay rejects, before it calls the option's
    // function.
    command
        .add_option_function<std::string>(
            "--clock", [&options](const std::string& text) { options.clock = *clockOfDay(text); },
            "The train's start, HH:MM:SS (default 08:00:00)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // The same parse serves as the check, so the validator and the callback accept
                // exactly the same texts.
                return clockOfDay(text) ? std::string()
                                        : "\"" + text +
                                              "\" is no time of day HH:MM:SS from 00:00:01 to "
                                              "23:59:59";
            },
            "HH:MM:SS"));
    command.add_flag("--json", options.json, "Print the report as one JSON object");
    command.footer(
        "The timetable: each section's fastest run as scenario timing finds it, with the stock "
        "of --stock, else NAME_NUMBER.stock.json in DIR, else the defaults, plus the margin; "
        "30 s stops, times to the second.\n"
        "Exit status: 0, or 2 when the track cannot be read or is beyond the format, the train "
        "cannot run it within the day, the stock file is refused, or a file cannot be written; "
        "nothing is written then.");
}

// The stock is settled before the import runs, so a refused stock file ends the command with
// status 2 before any track is read or any file is written.
int runImportCommand(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    // Filled by chooseCommandStock from --stock, or from the file beside the outputs, or from the
    // defaults, as the footer lists them.
    StockChoice stock;
    if (!chooseCommandStock("import", options.stockFile, options.outDirectory, options.scenarioName,
                            options.trainNumber, stock, err))
        return kExitFileFailure;
    return runImport(options, stock, out, err);
}

}  // namespace scenario
