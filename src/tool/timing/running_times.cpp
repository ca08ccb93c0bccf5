// The fastest run of each section: the braking curve is integrated back from the stop and every
// limit drop, then the run forward under full traction, held below the limits and that curve.
// Nodes every `step` metres; within a step the acceleration is constant.
#include "tool/timing/running_times.h"

#include <algorithm>
#include <cmath>

#include "tool/timing/route_track.h"
#include "tool/timing/train_forces.h"

namespace scenario::timing {
namespace {

// Station records fill the slots from 1 up to the one just before kFirstSignSlot.
constexpr int kLastStationSlot = kFirstSignSlot - 1;

// An entry counts as empty only when every one of these fields is zero; the name is not compared.
bool isEmptyEntry(const StationRecord& r) {
    return r.stationKind == 0 && r.platformStart == 0 && r.platformEnd == 0 && r.position == 0 &&
           r.flagA == 0 && r.groupA1 == 0 && r.groupA2 == 0 && r.groupB1 == 0 && r.groupB2 == 0 &&
           r.groupB3 == 0 && r.groupA3 == 0 && r.dwellTime == 0 && r.flagC == 0 && r.flagB == 0 &&
           r.departureTime == 0;
}

// Wraps any second count into [0, kDay), negatives included: -60 gives ((-60 % 86400) + 86400) %
// 86400 = 86340, and 90000 gives 3600.
std::int32_t timeOfDay(std::int64_t seconds) {
    return static_cast<std::int32_t>(((seconds % kDay) + kDay) % kDay);
}

// A stored 0 means the station has no time; any other value is wrapped into the day.
std::optional<std::int32_t> clockTime(std::int32_t seconds) {
    if (seconds == 0) return std::nullopt;
    return timeOfDay(seconds);
}

// The scan starts at slot 1 and ends at the first empty entry, so no station after a gap is
// listed.
std::vector<int> stationsInTable(const StationTable& table) {
    std::vector<int> stations;
    for (int i = 1; i <= kLastStationSlot && !isEmptyEntry(table[static_cast<std::size_t>(i)]); ++i)
        stations.push_back(i);
    return stations;
}

// The furthest any run goes: the last station within the cell table, m.
std::size_t timedReach(std::span<const TrackCell> cells, const StationTable& table) {
    // Each station's position is clamped to the cell table's end, and the largest result is kept:
    // stations at 1200 m and 5000 m on a 4000 m table give 4000. With no stations the reach is 0.
    const std::int64_t end = static_cast<std::int64_t>(cells.size()) * kCellLength;
    std::int64_t reach = 0;
    for (const int i : stationsInTable(table))
        reach = std::max<std::int64_t>(
            reach, std::min<std::int64_t>(table[static_cast<std::size_t>(i)].position, end));
    return static_cast<std::size_t>(reach);
}

// At the last stop the record's time is the arrival. Elsewhere it is the departure, and the
// arrival is that minus the dwell, wrapped: departure 30 s with a dwell of 60 s gives arrival
// 86370. A station without a time gets neither.
Stop stopAt(const StationTable& table, int station, bool last) {
    const StationRecord& r = table[static_cast<std::size_t>(station)];
    Stop stop{station, r.name, r.position, std::nullopt, std::nullopt};
    const std::optional<std::int32_t> time = clockTime(r.departureTime);
    if (!time) return stop;
    if (last) {
        stop.arrival = time;
        return stop;
    }
    stop.departure = time;
    stop.arrival = timeOfDay(std::int64_t{*time} - r.dwellTime);
    return stop;
}

// On a stall `time` is empty, and `stall` holds the position where the run stops, in m.
struct RunOutcome {
    std::optional<double> time;
    double stall = 0;
    StallCause cause = StallCause::None;
};

// One section's fastest run from rest at `from` to rest at `to`.
class SectionRun {
  public:
    // One runner times every section in turn; its node vectors are resized for each run and
    // reused.
    SectionRun(const RouteTrack& track, const Train& train, double step)
        : track_(track), train_(train), step_(step) {}

    // The three passes must run in this order: the curve needs the nodes, and the forward run
    // needs the curve. `passings` are walked in the order given, so they must rise in position for
    // each to get the time at the first node at or past it.
    RunOutcome run(double from, double to, std::vector<RunPoint>* points,
                   std::vector<std::pair<double, double*>>& passings) {
        placeNodes(from, to);
        brakingCurve();
        return forward(points, passings);
    }

  private:
    void placeNodes(double from, double to) {
        // The 1e-9 stops an exact multiple from gaining an extra step by rounding: 0 to 1000 m at
        // 5 m gives 200 steps and 201 nodes, while 0 to 1002 m gives 201 steps, the last only 2 m
        // long.
        const auto steps = static_cast<std::size_t>(std::ceil((to - from) / step_ - 1e-9));
        nodes_.resize(steps + 1);
        limit_.resize(steps + 1);
        grade_.resize(steps + 1);
        for (std::size_t i = 0; i < steps; ++i) nodes_[i] = from + static_cast<double>(i) * step_;
        nodes_[steps] = to;
        // Both passes read each node's limit and grade: found once, in route order.
        GradeHint hint;
        for (std::size_t i = 0; i <= steps; ++i) {
            // The limit is the lowest one under the whole train, from its rear to the node, turned
            // from km/h into m/s. The grade hint is reused because the nodes are visited in rising
            // order.
            limit_[i] = track_.lowestLimit(nodes_[i] - train_.length, nodes_[i]) / 3.6;
            grade_[i] = track_.averageGrade(nodes_[i], train_.length, hint);
        }
    }

    // The highest speed at each node from which the train can still brake to every lower limit
    // ahead and to rest at the end, squared.
    void brakingCurve() {
        const std::size_t last = nodes_.size() - 1;
        curve_.resize(nodes_.size());
        curve_[last] = 0;
        // Worked backward from rest at the last node: v² here is v² at the next node plus 2·b·dx,
        // with b taken at the next node's speed and grade, and capped by this node's limit
        // squared. From rest with b = 0.5 m/s² over 5 m it gives 5, about 2.24 m/s. A negative b
        // can make the reach negative, which is held at 0.
        for (std::size_t i = last; i-- > 0;) {
            const double v = std::sqrt(curve_[i + 1]);
            const double b = train_.brakingDeceleration(v, grade_[i + 1]);
            const double reach = curve_[i + 1] + 2 * b * (nodes_[i + 1] - nodes_[i]);
            const double cap = std::max(limit_[i], 0.0);
            curve_[i] = std::max(0.0, std::min(reach, cap * cap));
        }
    }

    RunOutcome stalled(double where, StallCause cause) const {
        return {std::nullopt, where, cause};
    }

    RunOutcome forward(std::vector<RunPoint>* points,
                       std::vector<std::pair<double, double*>>& passings) {
        const std::size_t last = nodes_.size() - 1;
        auto passing = passings.begin();
        double v = 0;
        double t = 0;
        for (std::size_t i = 0; i < last; ++i) {
            const double x = nodes_[i];
            // Reaching a node whose limit is 0 or below ends the run at that node.
            if (limit_[i] <= 0) return stalled(x, StallCause::ZeroLimit);
            // Each passing already reached takes the time at the current node.
            for (; passing != passings.end() && passing->first <= x; ++passing)
                *passing->second = t;
            if (points) points->push_back({x, v, t});
            const double dx = nodes_[i + 1] - x;
            const double w = grade_[i];
            const double a = train_.acceleration(v, track_.adhesion(x), w);
            // The squared speed at the next node under full traction, with the acceleration
            // constant over the step.
            const double free = v * v + 2 * a * dx;
            // The train comes to rest within the step. With a < 0 it stops v²/(-2a) past x: at v =
            // 2 m/s and a = -0.4 m/s² that is 5 m.
            if (free <= 0) return stalled(v > 0 ? x + v * v / (-2 * a) : x, StallCause::Grade);
            // The curve asks for a slower speed than free running gives, but the brakes give no
            // deceleration at this speed and grade.
            if (curve_[i + 1] < free && train_.brakingDeceleration(v, w) <= 0)
                return stalled(x, StallCause::Brakes);
            const double next = std::sqrt(std::min(free, curve_[i + 1]));
            // The speed falls to zero before the last node, so the run cannot go on from there.
            if (next <= 0 && i + 1 < last)
                return stalled(nodes_[i + 1],
                               limit_[i + 1] <= 0 ? StallCause::ZeroLimit : StallCause::Brakes);
            // With constant acceleration the mean speed is the average of the two ends: 5 m from
            // rest to 2 m/s takes 2·5/2 = 5 s.
            t += 2 * dx / (v + next);
            v = next;
        }
        // Passings at or beyond the last node take the section's whole time.
        for (; passing != passings.end(); ++passing) *passing->second = t;
        if (points) points->push_back({nodes_[last], v, t});
        return {t, 0, StallCause::None};
    }

    const RouteTrack& track_;
    const Train& train_;
    double step_;
    std::vector<double> nodes_;
    std::vector<double> limit_;  // m/s
    std::vector<double> grade_;  // per mille
    std::vector<double> curve_;  // m^2/s^2
};

// Gives the note for a section with no minimum; StallCause::None gives an empty string.
std::string stallNote(StallCause cause) {
    switch (cause) {
        case StallCause::Grade:
            return "the train stalls on the upgrade";
        case StallCause::ZeroLimit:
            return "a limit of 0 km/h stops the train";
        case StallCause::Brakes:
            return "the brakes cannot hold the train on the downgrade";
        default:
            return {};
    }
}

void timeSection(Section& section, const Timing& timing, const RouteTrack& track,
                 SectionRun& runner, std::vector<Passing>& passings, const TimingOptions& options) {
    const Stop& a = timing.stops[static_cast<std::size_t>(section.from)];
    const Stop& b = timing.stops[static_cast<std::size_t>(section.to)];
    // The scheduled time is wrapped, so a section that runs past midnight stays positive:
    // departure 86000 and arrival 400 give 800.
    if (a.departure && b.arrival)
        section.scheduled = timeOfDay(std::int64_t{*b.arrival} - *a.departure);
    if (b.position <= a.position) {
        section.note = "the stop is not after the one before it on the route";
        return;
    }
    if (a.position < 0 || b.position > track.length()) {
        section.note = "the section leaves the cell table";
        return;
    }
    // Each passing is paired with its own slot in `fromStart`, where the run writes the seconds
    // from the departure at which it passes.
    std::vector<std::pair<double, double*>> times;
    std::vector<double> fromStart(passings.size());
    for (std::size_t i = 0; i < passings.size(); ++i)
        times.emplace_back(passings[i].position, &fromStart[i]);
    const RunOutcome outcome =
        runner.run(a.position, b.position, options.keepRun ? &section.run : nullptr, times);
    if (!outcome.time) {
        section.stall = outcome.stall;
        section.cause = outcome.cause;
        section.note = stallNote(outcome.cause);
        return;
    }
    section.minimum = outcome.time;
    // Slack is the scheduled time minus the minimum, and it is negative when the timetable asks
    // for more than the train can do.
    if (section.scheduled) section.slack = *section.scheduled - *outcome.time;
    if (!a.departure) return;
    // The earliest passing is the departure plus the run's time to that point, wrapped to the day.
    // It is only set when the first stop has a departure.
    for (std::size_t i = 0; i < passings.size(); ++i)
        passings[i].earliest = std::fmod(*a.departure + fromStart[i], double{kDay});
}

}  // namespace

Timing timeRoute(const RouteModel& route, const Stock& stock, const TimingOptions& options) {
    const StationTable& table = *route.stations;
    const StationRecord& train = table[kTrainDataSlot];
    // The record in the train data slot gives two of the values the train's physics is built from.
    const Train physics(stock, train.position, train.platformStart);
    Timing timing{physics.cars, physics.brakedMass, physics.mass, physics.length, {}, {}, {}};
    const std::vector<int> stations = stationsInTable(table);
    if (stations.empty() || route.cells.empty()) return timing;

    const RouteTrack track(route.cells, route.curves, stock.maxSpeedKmh);
    std::vector<std::vector<Passing>> runPast;  // by section
    std::vector<Passing> between;
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const StationRecord& r = table[static_cast<std::size_t>(stations[k])];
        const bool last = k + 1 == stations.size();
        // The first and last stations are always stops. A station between them with a dwell of 0
        // is run past and waits in `between` for the next section.
        if (k != 0 && !last && r.dwellTime == 0) {
            // Its section index is the number of sections made so far, which is the index of the
            // section the next stop closes.
            between.push_back({stations[k], r.name, r.position,
                               static_cast<int>(timing.sections.size()), clockTime(r.departureTime),
                               std::nullopt});
            continue;
        }
        timing.stops.push_back(stopAt(table, stations[k], last));
        if (timing.stops.size() < 2) continue;
        const int to = static_cast<int>(timing.stops.size()) - 1;
        Section& section = timing.sections.emplace_back();
        section.from = to - 1;
        section.to = to;
        section.distance = timing.stops[static_cast<std::size_t>(to)].position -
                           timing.stops[static_cast<std::size_t>(to - 1)].position;
        // Only the stations the section runs past are timed by its run.
        std::vector<Passing> inside;
        for (Passing& p : between) {
            const Stop& a = timing.stops[static_cast<std::size_t>(to - 1)];
            const Stop& b = timing.stops[static_cast<std::size_t>(to)];
            // A waiting station goes to the section's run only if it lies strictly between the
            // section's two stops; any other is listed with no earliest time.
            if (p.position > a.position && p.position < b.position)
                inside.push_back(p);
            else
                timing.passings.push_back(p);
        }
        runPast.push_back(std::move(inside));
        between.clear();
    }
    for (Passing& p : between) timing.passings.push_back(p);

    SectionRun runner(track, physics, options.step);
    for (std::size_t s = 0; s < timing.sections.size(); ++s)
        timeSection(timing.sections[s], timing, track, runner, runPast[s], options);
    for (std::vector<Passing>& passings : runPast)
        for (Passing& p : passings) timing.passings.push_back(std::move(p));
    // The passings are put back in station table order.
    std::sort(timing.passings.begin(), timing.passings.end(),
              [](const Passing& x, const Passing& y) { return x.station < y.station; });
    return timing;
}

Timing timeBuild(const ScenarioBuild& build, const Stock& stock, const TimingOptions& options) {
    const std::vector<CurveRun> curves =
        curvesOfPlan(build.linePlan, timedReach(build.trackCells, build.stationTable) + 1);
    return timeRoute({build.trackCells, &build.stationTable, curves}, stock, options);
}

Timing timeBuild(const ScenarioBuild& build, const Stock& stock, const TimingOptions& options,
                 const std::vector<CurveRun>& planCurves) {
    // The runs are found metre by metre from the start: cut at the reach, they are those found
    // up to it.
    const std::size_t reach = timedReach(build.trackCells, build.stationTable) + 1;
    std::vector<CurveRun> curves;
    for (const CurveRun& run : planCurves) {
        // The loop stops at the first run that starts at or past the reach, and a run that crosses
        // the reach is cut to end at it.
        if (static_cast<std::size_t>(run.from) >= reach) break;
        curves.push_back(run);
        if (static_cast<std::size_t>(run.to) > reach)
            curves.back().to = static_cast<std::int32_t>(reach);
    }
    return timeRoute({build.trackCells, &build.stationTable, curves}, stock, options);
}

Timing timeFiles(const std::vector<TrackCell>& cells, const StationTable& stations,
                 const PlanFile* plan, const Stock& stock, const TimingOptions& options) {
    const std::vector<CurveRun> curves =
        plan ? curvesOfPlan(*plan, timedReach(cells, stations) + 1) : std::vector<CurveRun>{};
    return timeRoute({cells, &stations, curves}, stock, options);
}

std::optional<std::int32_t> earliestRecordTime(const Timing& timing, const Section& section) {
    const Stop& a = timing.stops[static_cast<std::size_t>(section.from)];
    const Stop& b = timing.stops[static_cast<std::size_t>(section.to)];
    if (!a.departure || !section.minimum) return std::nullopt;
    // The record holds the departure where the train departs again.
    const std::int64_t dwell =
        b.departure && b.arrival ? timeOfDay(std::int64_t{*b.departure} - *b.arrival) : 0;
    return timeOfDay(std::int64_t{*a.departure} +
                     static_cast<std::int64_t>(std::ceil(*section.minimum)) + dwell);
}

}  // namespace scenario::timing
