// GPX through expat, with every document type refused before its declarations are read: a
// document that declares entities could make a few bytes expand into gigabytes.
#include "tool/import/gpx_reader.h"

#include <expat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>

namespace scenario {
namespace {

// Expat is created here without namespace processing, so a prefixed name such as "gpx:trkpt"
// arrives whole and is cut after its last colon to "trkpt"; a name without a colon is returned
// unchanged.
std::string_view localName(const XML_Char* name) {
    std::string_view text(name);
    const std::size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

// std::from_chars takes no surrounding blanks and no leading '+', so both are stripped first; the
// whole remaining text must parse, so "12.5m" or an empty string gives nullopt. Text such as "inf"
// or "nan" can still parse, which is why the ele handler checks that the result is finite.
std::optional<double> number(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Track points go to the sink as they are read; route points are held, as they are the track
// only when the document has no track points.
struct GpxState {
    // Used by fail to read the current line number and to stop parsing.
    XML_Parser parser = nullptr;
    std::string error;
    TrackSink* tracks = nullptr;
    // Set once any trkpt reaches the sink; if it stays false, the held route points are passed on
    // as the track.
    bool trackPoints = false;
    bool trackSegments = false;
    TrackInput routes;
    bool routeSegments = false;
    std::vector<NamedPlace>* places = nullptr;
    // The point being read and where it goes.
    TrackSink* into = nullptr;
    GeoPoint point;
    bool inWaypoint = false;
    NamedPlace place;
    std::string text;
    bool collecting = false;

    // Only the first message is kept, so later faults raised while expat unwinds cannot hide the
    // cause. Stopping without resume makes the current XML_ParseBuffer call return an error.
    void fail(std::string message) {
        if (error.empty())
            error = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " + message;
        XML_StopParser(parser, XML_FALSE);
    }

    bool readPosition(const XML_Char** attributes, double& lat, double& lon) {
        std::optional<double> la;
        std::optional<double> lo;
        // Expat passes attributes as name and value pairs in one null-terminated array.
        for (int i = 0; attributes[i]; i += 2) {
            if (std::strcmp(attributes[i], "lat") == 0) la = number(attributes[i + 1]);
            if (std::strcmp(attributes[i], "lon") == 0) lo = number(attributes[i + 1]);
        }
        if (!la || !lo) {
            fail("a point lacks a readable lat or lon");
            return false;
        }
        if (!validCoordinates(*la, *lo)) {
            fail("coordinates out of range: lat " + std::to_string(*la) + ", lon " +
                 std::to_string(*lo));
            return false;
        }
        lat = *la;
        lon = *lo;
        return true;
    }

    void start(std::string_view name, const XML_Char** attributes) {
        // A new list would move the one the open point goes into.
        if ((name == "trkseg" || name == "rte") && into)
            return fail(std::string(name) + " inside a point");
        if (name == "trkseg") {
            tracks->startSegment();
            trackSegments = true;
        } else if (name == "rte") {
            routes.startSegment();
            routeSegments = true;
        } else if (name == "trkpt" || name == "rtept") {
            const bool track = name == "trkpt";
            // These flags are never cleared, so a point only needs some trkseg or rte to have
            // begun earlier in the document.
            if (!(track ? trackSegments : routeSegments))
                return fail(std::string(name) + " outside its track or route");
            point = GeoPoint{};
            // On a bad position, fail has already stopped the parser and into stays null, so the
            // point is never added.
            if (!readPosition(attributes, point.lat, point.lon)) return;
            into = track ? tracks : &routes;
        } else if (name == "wpt") {
            place = NamedPlace{};
            if (!readPosition(attributes, place.lat, place.lon)) return;
            inWaypoint = true;
        } else if (name == "ele" || name == "name") {
            text.clear();
            collecting = true;
        }
    }

    void end(std::string_view name) {
        // Any closing tag ends collection, so text after a nested element inside ele or name is
        // not appended.
        collecting = false;
        if (name == "ele" && into) {
            const std::optional<double> height = number(text);
            if (!height || !std::isfinite(*height)) return fail("unreadable ele \"" + text + "\"");
            point.ele = *height;
            point.hasEle = true;
        } else if (name == "name" && inWaypoint) {
            place.name = text;
        } else if ((name == "trkpt" || name == "rtept") && into) {
            into->add(point);
            trackPoints = trackPoints || into == tracks;
            into = nullptr;
        } else if (name == "wpt") {
            // Waypoints without a name are dropped.
            if (!place.name.empty()) places->push_back(place);
            inWaypoint = false;
        }
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<GpxState*>(data)->start(localName(name), attributes);
}
void XMLCALL onEnd(void* data, const XML_Char* name) {
    static_cast<GpxState*>(data)->end(localName(name));
}
void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto* state = static_cast<GpxState*>(data);
    if (state->collecting) state->text.append(text, static_cast<std::size_t>(length));
}
// This handler fires at the start of the declaration, before any entity in its internal subset is
// read.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<GpxState*>(data)->fail("a document type declaration is refused (no entities)");
}
void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<GpxState*>(data)->fail("an entity declaration is refused");
}

// 1 MiB per expat buffer.
constexpr std::size_t kPiece = 1 << 20;

// Feeds the document in pieces that `next` fills, each at most kPiece bytes (a length above
// INT_MAX does not fit one call); `next` returns how many it wrote, 0 at the end.
template <class Next>
bool parseGpx(Next next, TrackSink& points, std::vector<NamedPlace>& places, std::string& error) {
    // The deleter frees the parser on every return path.
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    GpxState state;
    state.parser = parser.get();
    state.tracks = &points;
    state.places = &places;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
    XML_SetEntityDeclHandler(parser.get(), onEntity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(kPiece));
        if (buffer == nullptr) {
            error = "malformed GPX: out of memory";
            return false;
        }
        const std::size_t size = next(static_cast<char*>(buffer));
        // A zero-length read is passed as the final call, which lets expat report an unclosed
        // document.
        const bool last = size == 0;
        if (XML_ParseBuffer(parser.get(), static_cast<int>(size), last) == XML_STATUS_ERROR) {
            // A message left by fail takes precedence over expat's own error, which after a stop
            // only reports that parsing was aborted.
            if (state.error.empty())
                state.error = "line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
                              ": " + XML_ErrorString(XML_GetErrorCode(parser.get()));
            error = "malformed GPX: " + state.error;
            return false;
        }
        if (last) break;
    }
    // A message left by fail is reported even if expat returned success.
    if (!state.error.empty()) {
        error = "malformed GPX: " + state.error;
        return false;
    }
    // Each rte becomes one segment of the sink, in document order.
    if (!state.trackPoints)
        for (const std::vector<GeoPoint>& segment : state.routes.segments) {
            points.startSegment();
            for (const GeoPoint& p : segment) points.add(p);
        }
    return true;
}

}  // namespace

bool readGpx(std::istream& in, TrackSink& points, std::vector<NamedPlace>& places,
             std::string& error) {
    // read fills at most kPiece bytes; gcount is 0 once the stream is exhausted or has failed,
    // which ends the parse.
    const auto next = [&in](char* buffer) {
        in.read(buffer, static_cast<std::streamsize>(kPiece));
        return static_cast<std::size_t>(in.gcount());
    };
    return parseGpx(next, points, places, error);
}

bool readGpx(std::string_view bytes, TrackInput& track, std::string& error) {
    std::size_t at = 0;
    const auto next = [&](char* buffer) {
        // at never passes bytes.size(), so the remaining count cannot underflow; once every byte
        // is copied, the count is 0 and the parse ends.
        const std::size_t size = std::min(kPiece, bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, size);
        at += size;
        return size;
    };
    // Waypoints are stored in the same TrackInput that receives the points.
    return parseGpx(next, track, track.places, error);
}

}  // namespace scenario
