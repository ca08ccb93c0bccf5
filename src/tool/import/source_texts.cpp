// Comment lines hold a "-" and no comma, and never two stand in a row.
#include "tool/import/source_texts.h"

#include <fmt/format.h>

#include "compiler/model_constants.h"
#include "tool/import/timetable_choice.h"

namespace scenario {
namespace {

void line(std::string& text, const std::string& content) {
    // Every line ends in CR LF, the last one included.
    text.append(content).append("\r\n");
}

std::string clockFields(std::int64_t seconds) {
    // Hours are neither padded nor wrapped at 24, while minutes and seconds are right-aligned in
    // two columns: 3725 s gives "1, 2, 5".
    return fmt::format("{},{:>2},{:>2}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

std::vector<SpeedLimit> speedLimits(const std::vector<std::int16_t>& metreSpeeds, int fallback) {
    std::vector<SpeedLimit> limits;
    for (std::size_t m = 0; m < metreSpeeds.size(); ++m) {
        // A metre with no speed (0 or below) takes `fallback`.
        const std::int32_t kmh = metreSpeeds[m] > 0 ? metreSpeeds[m] : fallback;
        // A limit takes the cell its metre lies in; of two in one cell, the later holds.
        const auto position = static_cast<std::int32_t>(m) / kCellLength * kCellLength;
        // The same speed as the last limit adds nothing.
        if (!limits.empty() && limits.back().kmh == kmh) continue;
        // A different speed in the same cell as the last limit replaces that limit, so the later
        // metre holds.
        if (!limits.empty() && limits.back().position == position) limits.pop_back();
        // After a replacement, the limit before may already have this speed: 80 at 0 and 100 at
        // the next cell, then 80 within that cell, leaves just 80 at 0.
        if (!limits.empty() && limits.back().kmh == kmh) continue;
        // Metre 0 always opens a limit at position 0, so any non-empty input gives a list that
        // starts there.
        limits.push_back({position, kmh});
    }
    return limits;
}

std::string importedLineSource(const ImportedLine& l) {
    std::string t;
    line(t, "[generale]");
    line(t, "- Linea importata da " + l.origin + ": lunghezza lungo il tracciato in metri");
    // The route's length, followed by fixed values for the remaining general entries.
    line(t, fmt::format("lunghezza percorso,    {}", l.routeLength));
    line(t, "progressiva chilometrica uno,    0,    0,    0");
    line(t, "progressiva chilometrica due,    0,    0,    0");
    line(t, "progressiva chilometrica tre,    0,    0,    0");
    line(t, "sfondo uno,    0");
    line(t, "sfondo due,    1");
    line(t, "sfondo tre,    0");
    line(t, "ripetizione segnali 4 codici,    0,    0");
    line(t, "[curve]");
    line(t, "- curve scelte simulando il tracciato del piano sul tracciato proiettato");
    for (const CurveRecord& c : l.curves)
        line(t, fmt::format("curva{}{},  {},  {}", c.left ? 's' : 'd', c.curveClass, c.position,
                            c.length));
    line(t, "[pendenze]");
    // The first station's name labels the start height, or INIZIO when there are no stations.
    const std::string first = l.stations.empty() ? "INIZIO" : l.stations.front().name;
    // A flat line gives no start height in the comment, and its gradient records follow either
    // way.
    if (l.flat)
        line(t, "- Linea piana: il tracciato non ha quote");
    else
        line(t, fmt::format("- Altitudine iniziale {} = {:.0f} m.", first, l.profile.startHeight));
    for (const GradientRecord& g : l.profile.gradients)
        line(t, fmt::format("pendenza,  {},  {}", g.position, g.gradient));
    line(t, "[montagne]");
    // The comment line is written only when there are tunnels, so an empty group gets none.
    if (!l.profile.tunnels.empty()) line(t, "- gallerie dalle etichette tunnel del tracciato");
    for (const TunnelRecord& m : l.profile.tunnels)
        line(t, fmt::format("montagna,  {},  {},  11", m.start, m.end));
    // Groups with no imported content are still written, as bare headers.
    line(t, "[cartelli]");
    line(t, "[indicazioni]");
    line(t, "[fine]");
    return t;
}

std::string importedTrainSource(const ImportedLine& l, const std::string& trainNumber) {
    std::string t;
    line(t, "[generale]");
    line(t, fmt::format("- Treno {} - orario dalla marcia piu veloce piu {:g} per cento",
                        trainNumber, l.margin));
    line(t, "numero vetture,    3");
    line(t, "percentuale massa frenata,    110");
    line(t, "sabbia,    300");
    // The clock is written here as hours, minutes and seconds separated by spaces, unpadded,
    // unlike clockFields.
    line(t,
         fmt::format("orologio,    {}   {}   {}", l.clock / 3600, l.clock / 60 % 60, l.clock % 60));
    line(t, "[aderenze]");
    line(t, "aderenza,    0,   100");
    line(t, "[vel_limite]");
    std::vector<SpeedLimit> limits = l.speeds;
    // With no tagged limits, one limit at 0 carries the line's speed.
    if (limits.empty()) limits.push_back({0, l.speed});
    if (limits.size() == 1)
        line(t, "- velocita massima in km/h per tutta la linea");
    else
        line(t, "- velocita massime in km/h dalle etichette maxspeed del tracciato");
    for (const SpeedLimit& v : limits)
        line(t, fmt::format("velocita,    {},    {}", v.position, v.kmh));
    line(t, "[stazioni]");
    line(t, "- stazioni proiettate sul tracciato e arrotondate a 50 m");
    for (std::size_t i = 0; i < l.stations.size(); ++i) {
        const ImportedStation& s = l.stations[i];
        const bool firstStop = i == 0;
        // The last stop needs i > 0, so a lone station counts only as the first stop.
        const bool lastStop = i + 1 == l.stations.size() && i > 0;
        const int dwell = stationDwell(i, l.stations.size());
        // Stations beyond the timetable's times take the train's clock.
        const std::int32_t clock = i < l.times.size() ? l.times[i] : l.clock;
        const char* kind = firstStop || lastStop ? "4" : "22";
        const char* groupA = firstStop || lastStop ? "1,1,0" : "0,0,0";
        const char* groupB = lastStop ? "2,1,1" : "4,1,1";
        // The fields include the platform length, a 1 marking the last stop, the dwell, the clock
        // fields, and the name last.
        line(t, fmt::format("stazione,    {},  {},  {},  {}, 0, 0,  {},  {},    {},  {}, {}",
                            s.position, kind, kPlatformLength, lastStop ? 1 : 0, groupA, groupB,
                            dwell, clockFields(clock), s.name));
    }
    line(t, "[rallentamenti]");
    line(t, "[segnali]");
    line(t, "[codici]");
    line(t, "[fine]");
    return t;
}

}  // namespace scenario
