// Reads the three files of a compiled scenario and gathers the route's features from the model:
// stations from the station table, signals and tunnels from the cells, elevation integrated from
// the cells' gradients.
#include "tool/route/route_data.h"

#include <cmath>
#include <filesystem>

#include "base/file_store.h"
#include "base/platform.h"
#include "base/text_encoding.h"
#include "compiler/model_constants.h"
#include "source/file_names.h"

namespace scenario {
namespace {

// Station entries end just below the first sign slot, so stationCount never reads a sign text as a
// station.
constexpr int kLastStationEntry = kFirstSignSlot - 1;

template <typename Records>
std::string decodeFile(const std::filesystem::path& path,
                       Decoded<Records> (*decode)(std::string_view), Records& records) {
    // Returns an empty string on success; on any failure `records` is left untouched and the
    // message starts with the path.
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) return textFromPath(path) + ": cannot read the file";
    Decoded<Records> d = decode(*bytes);
    if (!d.ok()) return textFromPath(path) + ": " + d.error;
    records = std::move(d.records);
    return {};
}

// Only the numbers decide: an entry holding just a name, as the sign texts do, does not count as a
// station.
bool hasNumbers(const StationRecord& r) {
    return r.stationKind != 0 || r.platformStart != 0 || r.platformEnd != 0 || r.position != 0 ||
           r.departureTime != 0 || r.dwellTime != 0;
}

void gatherStations(const StationTable& table, RouteData& route) {
    const int count = stationCount(table);
    for (int i = 1; i <= count; ++i) {
        const StationRecord& r = table[static_cast<std::size_t>(i)];
        // A stop counts as having no cell when its kind is kFirstStopWithoutCell or above.
        route.stations.push_back(
            {r.position, utf8FromWindows1252(r.name), r.stationKind >= kFirstStopWithoutCell});
    }
}

// A signal in cell i stands at about (i - 1) * 50 m; a tunnel's cells cover their 50 m each.
void gatherCells(const std::vector<TrackCell>& cells, RouteData& route) {
    // Integer division drops a partial last cell: with 50 m cells, a 1230 m route gives 24.
    const auto routeCells = static_cast<std::size_t>(route.routeLength / kCellLength);
    double elevation = 0.0;
    route.elevation.push_back(elevation);
    // Cell routeCells is visited for its signal or tunnel, but the break below leaves routeCells +
    // 1 elevations and routeCells speeds.
    for (std::size_t i = 0; i < cells.size() && i <= routeCells; ++i) {
        const TrackCell& c = cells[i];
        const auto start = static_cast<std::int32_t>(i) * kCellLength;
        // The signal is placed one cell length before its cell's start.
        if (c.kind == kSignal) route.signals.push_back(start - kCellLength);
        if (c.tunnelKind != 0) {
            // Consecutive tunnel cells grow one span: tunnel cells 3 and 4 give 150 to 250.
            if (!route.tunnels.empty() && route.tunnels.back().to == start)
                route.tunnels.back().to = start + kCellLength;
            else
                route.tunnels.push_back({start, start + kCellLength});
        }
        if (i == routeCells) break;
        // Gradients are stored offset by 100, in thousandths: 112 over 50 m adds 0.6 m.
        elevation += (c.gradient - 100) * kCellLength / 1000.0;
        route.elevation.push_back(elevation);
        // Speed limits are stored in steps of 5 km/h: 24 gives 120.
        route.speed.push_back(c.speedLimit * 5);
    }
}

// The plan up to the route's end; it stops early only where the file's plan does, or where a
// damaged file holds a coordinate that no route reaches.
void gatherPlan(const PlanFile& plan, RouteData& route) {
    // One point per metre, so the plan holds at most routeLength + 1 points.
    for (std::size_t m = 0; m < plan.first.size() && m <= std::size_t(route.routeLength); ++m) {
        const PlanPoint p{plan.first[m].value, plan.second[m].value};
        if (plan.first[m].type == PlanValueType::Empty || !isPlanCoordinate(p.x) ||
            !isPlanCoordinate(p.y))
            return;
        route.plan.push_back(p);
    }
}

}  // namespace

int stationCount(const StationTable& table) {
    int count = 0;
    // Entries start at 1, so the count stops at the first entry whose numbers are all zero.
    while (count < kLastStationEntry && hasNumbers(table[static_cast<std::size_t>(count + 1)]))
        ++count;
    return count;
}

std::int32_t routeLengthOf(const StationTable& table) {
    // A negative length becomes 0, which leaves routeFrom with only the first cell and at most one
    // plan point.
    return std::max(table[kTrainDataSlot].platformEnd, 0);
}

ScenarioFiles readScenarioFiles(const std::string& directory, const std::string& scenarioName,
                                const std::string& trainNumber) {
    const std::filesystem::path dir = pathFromText(directory);
    const ScenarioIdentity names{scenarioName, trainNumber};
    ScenarioFiles files;
    // The files are read in this order, each only if the previous one succeeded, so the error
    // names the first failure.
    files.error = decodeFile(dir / pathFromText(names.lineDataFile()), decodeLinePlan, files.plan);
    if (files.error.empty())
        files.error = decodeFile(dir / pathFromText(names.stationTableFile()), decodeStationTable,
                                 files.table);
    if (files.error.empty())
        files.error =
            decodeFile(dir / pathFromText(names.trackCellFile()), decodeTrackCells, files.cells);
    return files;
}

RouteData routeFrom(const ScenarioFiles& files) {
    RouteData route;
    // The length must be set first: gatherPlan and gatherCells both stop at it.
    route.routeLength = routeLengthOf(files.table);
    gatherPlan(files.plan, route);
    gatherStations(files.table, route);
    gatherCells(files.cells, route);
    return route;
}

LoadedRoute loadRoute(const std::string& directory, const std::string& scenarioName,
                      const std::string& trainNumber) {
    LoadedRoute loaded;
    const ScenarioFiles files = readScenarioFiles(directory, scenarioName, trainNumber);
    loaded.error = files.error;
    if (!loaded.error.empty()) return loaded;
    loaded.route = routeFrom(files);
    const RouteData& route = loaded.route;
    // A single point, as a zero route length gives, draws no line, so it counts as an error.
    if (route.plan.size() < 2)
        loaded.error =
            "no route to draw: the station table gives no route length, or the line "
            "data file no plan of it";
    return loaded;
}

}  // namespace scenario
