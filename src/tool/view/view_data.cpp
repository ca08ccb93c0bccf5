// Gathers the route view's data, the long arrays written straight as JSON text. The cells go as
// compiled, one array per field; the plan goes every 10 m in decimetres, each point as the step
// from the one before, which keeps a 1000 km route to about a megabyte; the curves are found
// again in the plan metre by metre.
#include "tool/view/view_data.h"

#include <cmath>
#include <future>

#include "base/text_encoding.h"
#include "compiler/line_plan_steps.h"
#include "compiler/model_constants.h"
#include "compiler/pass_common.h"
#include "report/diagnostic.h"
#include "tool/route/cell_meanings.h"
#include "tool/timing/timing_json.h"

namespace scenario {
namespace {

using nlohmann::json;

constexpr std::int32_t kPlanSampleStep = 10;  // m

std::string cellColumns(const std::vector<TrackCell>& cells) {
    JsonWriter out;
    out.reserve(cells.size() * kCellFieldCount * 3);
    out.open('[');
    for (std::size_t f = 0; f < kCellFieldCount; ++f) {
        out.open('[');
        for (const TrackCell& c : cells) out.number(std::int64_t{cellFields(c)[f]});
        out.close(']');
    }
    out.close(']');
    return out.take();
}

constexpr std::int32_t kSecondsPerDay = 24 * 60 * 60;
// The model's constants the page's script reads instead of writing them again.
json modelConstants() {
    json turns = json::array();
    for (const double turn : kCurveTurns) turns.push_back(turn);
    return {{"cellLength", kCellLength},
            {"stopKindThreshold", kFirstStopWithoutCell},
            {"curveTurns", std::move(turns)}};
}

// What the train does at a station and when. The timetable gives the departure, the dwell before
// it, and at the last station the arrival: there the train ends its run rather than passing.
void addTimes(json& entry, int index, int count, const StationRecord& r) {
    json arrival, departure;
    std::string category;
    if (index == count && count > 1) {
        category = "terminus";
        if (r.departureTime != 0) arrival = r.departureTime;
    } else if (index == 1 && (r.dwellTime > 0 || r.departureTime != 0)) {
        category = "start";
        departure = r.departureTime;
    } else if (r.dwellTime > 0) {
        category = "stop";
        arrival =
            ((r.departureTime - r.dwellTime) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
        departure = r.departureTime;
    } else {
        category = r.stationKind >= kFirstStopWithoutCell ? "not open" : "pass";
    }
    entry["category"] = category;
    entry["arrival"] = std::move(arrival);
    entry["departure"] = std::move(departure);
}

json stationEntry(int index, const StationRecord& r) {
    return {{"entry", index},
            {"name", utf8FromWindows1252(r.name)},
            {"stationKind", r.stationKind},
            {"platformStart", r.platformStart},
            {"platformEnd", r.platformEnd},
            {"position", r.position},
            {"flagA", r.flagA},
            {"flagB", r.flagB},
            {"flagC", r.flagC},
            {"groupA1", r.groupA1},
            {"groupA2", r.groupA2},
            {"groupA3", r.groupA3},
            {"groupB1", r.groupB1},
            {"groupB2", r.groupB2},
            {"groupB3", r.groupB3},
            {"dwellTime", r.dwellTime},
            {"departureTime", r.departureTime}};
}

// Stations in their entries from 1 up; every other entry with a name (the sign texts, the
// scenario's and the train's) by its index, for the cells that point at them.
void addStationTable(const StationTable& table, PageData& data) {
    json stations = json::array();
    const int count = stationCount(table);
    for (int i = 1; i <= count; ++i) {
        const StationRecord& r = table[static_cast<std::size_t>(i)];
        json entry = stationEntry(i, r);
        addTimes(entry, i, count, r);
        stations.push_back(std::move(entry));
    }
    json names = json::object();
    for (int i = count + 1; i < kStationTableSize; ++i) {
        const std::string& name = table[static_cast<std::size_t>(i)].name;
        if (!name.empty()) names[std::to_string(i)] = utf8FromWindows1252(name);
    }
    data.set("stations", stations);
    data.set("entryNames", names);
}

std::string samplePlan(const std::vector<PlanPoint>& plan) {
    std::vector<std::size_t> samples;
    samples.reserve(plan.size() / kPlanSampleStep + 2);
    for (std::size_t m = 0; m < plan.size(); m += kPlanSampleStep) samples.push_back(m);
    if (!plan.empty() && (plan.size() - 1) % kPlanSampleStep != 0)
        samples.push_back(plan.size() - 1);
    JsonWriter out;
    out.reserve(samples.size() * 12 + 100);
    out.open('{');
    out.key("step");
    out.number(std::int64_t{kPlanSampleStep});
    out.key("metres");
    out.number(static_cast<std::int64_t>(plan.empty() ? 0 : plan.size() - 1));
    writePlaneSteps(out, samples.size(), [&](std::size_t i) {
        const PlanPoint& p = plan[samples[i]];
        return std::pair{p.x, p.y};
    });
    out.close('}');
    return out.take();
}

// The run's points as columns in the page's units, to a tenth.
void writeRun(JsonWriter& out, const std::vector<timing::RunPoint>& run) {
    out.open('{');
    const auto column = [&](const char* name, auto valueOf) {
        out.key(name);
        out.open('[');
        for (const timing::RunPoint& p : run) out.tenths(valueOf(p));
        out.close(']');
    };
    column("position", [](const timing::RunPoint& p) { return p.position; });
    column("speed", [](const timing::RunPoint& p) { return p.speed * 3.6; });
    column("time", [](const timing::RunPoint& p) { return p.time; });
    out.close('}');
}

// The class of a curve step by its turn per metre, 0 for a straight one; the plan steps turn by
// the curvature of their record's class.
int curveClass(double turn) {
    const double size = std::abs(turn);
    for (int c = 0; c < static_cast<int>(std::size(kCurveTurns)); ++c)
        if (std::abs(size - kCurveTurns[c]) < kCurveTurns[c] * 0.1) return c + 1;
    return 0;
}

// Spans of equal side and class, four numbers each in one flat array: from, to, side (1 right,
// -1 left), class. A page parses one array of numbers far quicker than thousands of small ones.
std::string findCurves(const std::vector<PlanPoint>& plan) {
    JsonWriter curves;
    curves.open('[');
    int spanSide = 0, spanClass = 0;
    std::size_t spanFrom = 0;
    auto close = [&](std::size_t to) {
        if (spanClass == 0) return;
        for (const std::int64_t v :
             {static_cast<std::int64_t>(spanFrom), static_cast<std::int64_t>(to),
              std::int64_t{spanSide}, std::int64_t{spanClass}})
            curves.number(v);
    };
    double e0 = plan.size() > 1 ? plan[1].x - plan[0].x : 0.0;
    double e1 = plan.size() > 1 ? plan[1].y - plan[0].y : 0.0;
    for (std::size_t m = 2; m < plan.size(); ++m) {
        const double d0 = e0, d1 = e1;
        e0 = plan[m].x - plan[m - 1].x;
        e1 = plan[m].y - plan[m - 1].y;
        const double length = d0 * d0 + d1 * d1;
        const double cross = d0 * e1 - d1 * e0;
        // A straight metre, most of them, is told without a division.
        const bool straight = !(std::abs(cross) > kCurveTurns[0] * 0.9 * length);
        const double turn = straight ? 0.0 : -cross / length;
        const int cls = straight ? 0 : curveClass(turn);
        const int side = cls == 0 ? 0 : (turn > 0 ? 1 : -1);
        if (cls == spanClass && side == spanSide) continue;
        close(m - 1);
        spanFrom = m - 1;
        spanClass = cls;
        spanSide = side;
    }
    close(plan.empty() ? 0 : plan.size() - 1);
    curves.close(']');
    return curves.take();
}

// For each field, runs of cells whose value came from one record, flat as the curves: field,
// from, to, record.
std::string originRuns(const CellOrigins& origins, const FileShown& shown) {
    // Records as file and line, flat, the file an index into "files": there are thousands.
    JsonWriter files, records;
    files.open('[');
    records.open('[');
    std::vector<std::string> buildNames;
    for (const RecordPlace& r : origins.records) {
        std::size_t file = 0;
        while (file < buildNames.size() && buildNames[file] != r.file) ++file;
        if (file == buildNames.size()) {
            buildNames.push_back(r.file);
            files.string(shown(r.file));
        }
        records.number(static_cast<std::int64_t>(file));
        records.number(std::int64_t{r.line});
    }
    files.close(']');
    records.close(']');
    JsonWriter out;
    out.open('{');
    out.key("files");
    out.raw(files.take());
    out.key("records");
    out.raw(records.take());
    out.key("runs");
    out.open('[');
    const auto& fields = origins.fieldRecord;
    for (std::size_t f = 0; f < kCellFieldCount; ++f) {
        std::size_t from = 0;
        for (std::size_t i = 1; i <= fields.size(); ++i) {
            if (i < fields.size() && fields[i][f] == fields[from][f]) continue;
            if (fields[from][f] != CellOrigins::kNone) {
                for (const std::size_t v : {f, from, i - 1})
                    out.number(static_cast<std::int64_t>(v));
                out.number(std::int64_t{fields[from][f]});
            }
            from = i;
        }
    }
    out.close(']');
    out.close('}');
    return out.take();
}

}  // namespace

PageData viewData(const ViewInput& input) {
    // The timing takes about as long as the rest: on a second core it costs the page no time.
    std::future<std::string> timed;
    if (input.timing) timed = std::async(std::launch::async, input.timing);
    // The model's constants and the meanings are the same for every route: made once.
    static const std::string model = modelConstants().dump();
    static const std::string meanings = cellMeanings().dump();
    PageData data;
    data.set("title", input.title);
    data.set("origin", input.origin);
    data.set("routeLength", input.routeLength);
    data.setText("model", model);
    data.setText("meanings", meanings);
    data.setText("cells", input.cells ? cellColumns(*input.cells) : "[]");
    if (input.stations) addStationTable(*input.stations, data);
    static const PlanTexts noPlan = planTexts({});
    const PlanTexts& plan = input.plan ? *input.plan : noPlan;
    data.setText("plan", plan.plan);
    data.setText("curves", plan.curves);
    data.set("diagnostics", input.diagnostics);
    data.setText("origins", input.origins ? originRuns(*input.origins, input.shown) : "null");
    data.setText("timing", timed.valid() ? timed.get() : "null");
    return data;
}

PlanTexts planTexts(const std::vector<PlanPoint>& plan) {
    return {samplePlan(plan), findCurves(plan)};
}

std::string viewTiming(const timing::Timing& t, const StockChoice& stock) {
    const json j = timingJson(t, stock);
    const auto dump = [](const json& value) {
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    JsonWriter out;
    out.open('{');
    for (const auto& [key, value] : j.items()) {
        out.key(key);
        if (key != "sections") {
            out.raw(dump(value));
            continue;
        }
        out.open('[');
        for (std::size_t i = 0; i < t.sections.size(); ++i) {
            out.open('{');
            for (const auto& [name, member] : value[i].items()) {
                out.key(name);
                out.raw(dump(member));
            }
            const timing::Section& s = t.sections[i];
            const auto& departure = t.stops[static_cast<std::size_t>(s.from)].departure;
            out.key("departure");
            if (departure)
                out.number(std::int64_t{*departure});
            else
                out.raw("null");
            out.key("run");
            writeRun(out, thinnedRun(s.run));
            out.close('}');
        }
        out.close(']');
    }
    out.close('}');
    return out.take();
}

json viewDiagnostics(const ScenarioBuild& build, const std::vector<Diagnostic>& warnings,
                     const FileShown& shown, const std::string& note) {
    json list = json::array();
    for (const Diagnostic* listed : diagnosticsInOrder(build, warnings))
        list.push_back(diagnosticJson(*listed, shown));
    if (!note.empty())
        list.push_back({{"severity", "error"},
                        {"text", note},
                        {"message", note},
                        {"file", ""},
                        {"line", 0},
                        {"column", 0},
                        {"code", nullptr},
                        {"name", nullptr},
                        {"position", nullptr},
                        {"related", nullptr}});
    return list;
}

json viewNote(const std::string& text) {
    return {{"severity", "error"}, {"text", text},        {"file", ""},
            {"line", 0},           {"column", 0},         {"code", nullptr},
            {"name", nullptr},     {"position", nullptr}, {"related", nullptr}};
}

std::vector<PlanPoint> planOfBuild(const LinePlan& plan, std::int32_t routeLength) {
    std::vector<PlanPoint> points;
    if (!plan.exists()) return points;
    const std::int32_t last = std::min(routeLength, plan.upperBound());
    points.reserve(static_cast<std::size_t>(std::max(last + 1, 0)));
    for (std::int32_t m = 0; m <= last; ++m) {
        if (plan.typeAt(m) == PlanValueType::Empty) break;
        const PlanPoint p{plan.first(m), plan.second(m)};
        if (!isPlanCoordinate(p.x) || !isPlanCoordinate(p.y)) break;
        points.push_back(p);
    }
    return points;
}

}  // namespace scenario
