// The data of the route view as one JSON value: the cells and station table as compiled, the plan
// sampled along the route, the curves found in it, the diagnostics and where values came from.
// One producer for `view`'s page, `serve` and the language server's live page.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "compiler/track_model.h"
#include "output/scenario_file_reader.h"
#include "tool/check/diagnostics.h"
#include "tool/route/cell_origins.h"
#include "tool/route/route_data.h"
#include "tool/timing/running_times.h"
#include "tool/timing/stock_file.h"
#include "tool/view/page_data.h"

namespace scenario {

// Points of the plan's plane as the page reads them: "unitsPerMetre", then "dx" and "dy", each
// point in decimetres as its step from the one before; `at(i)` gives point i's x and y in metres.
inline constexpr double kPlaneUnitsPerMetre = 10.0;
template <class PointAt>
void writePlaneSteps(JsonWriter& out, std::size_t count, PointAt at) {
    std::vector<std::int64_t> xs(count), ys(count);
    std::int64_t lastX = 0, lastY = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto [x, y] = at(i);
        const std::int64_t dx = std::llround(x * kPlaneUnitsPerMetre);
        const std::int64_t dy = std::llround(y * kPlaneUnitsPerMetre);
        xs[i] = dx - lastX;
        ys[i] = dy - lastY;
        lastX = dx;
        lastY = dy;
    }
    out.key("unitsPerMetre");
    out.number(kPlaneUnitsPerMetre);
    for (const auto& [name, column] : {std::pair{"dx", &xs}, std::pair{"dy", &ys}}) {
        out.key(name);
        out.open('[');
        for (const std::int64_t d : *column) out.number(d);
        out.close(']');
    }
}

// The members made from the plan alone: its samples and the curves found in it.
struct PlanTexts {
    std::string plan;
    std::string curves;
};

// `plan` metre by metre from 0, as far as it goes.
PlanTexts planTexts(const std::vector<PlanPoint>& plan);

struct ViewInput {
    std::string title;   // UTF-8
    std::string origin;  // "files" or "sources"
    std::int32_t routeLength = 0;
    const std::vector<TrackCell>* cells = nullptr;
    const StationTable* stations = nullptr;
    const PlanTexts* plan = nullptr;  // none: no plan
    nlohmann::json diagnostics = nlohmann::json::array();
    const CellOrigins* origins = nullptr;  // only for a compile of sources
    FileShown shown;                       // the author's path for a build's file name
    // Times the route (viewTiming's value), beside the gathering of the rest; empty for none.
    std::function<std::string()> timing;
};

PageData viewData(const ViewInput& input);

// The running times as `timing --json` gives them, each section with its departure (seconds of
// the day, or null) and its fastest run thinned for drawing ({"position" m, "speed" km/h,
// "time" s from the departure}, in tenths), as JSON text; the timing needs `keepRun`.
std::string viewTiming(const timing::Timing& t, const StockChoice& stock);

// The warnings and the build's errors as `check` lists them, each with its line of text as
// `check` prints it and, for the page to find it, severity, file, line, column, code or warning
// name, route position and related record (null when none); then `note`, when not empty.
nlohmann::json viewDiagnostics(const ScenarioBuild& build, const std::vector<Diagnostic>& warnings,
                               const FileShown& shown, const std::string& note);

// An error of no place in the sources, listed with the diagnostics: a compile that did not end.
nlohmann::json viewNote(const std::string& text);

// The plan held in the build, metre by metre from 0 up to the route's end or its last metre.
std::vector<PlanPoint> planOfBuild(const LinePlan& plan, std::int32_t routeLength);

}  // namespace scenario
