// The line record's file: a header naming the program, the scenario and the line text it was made
// for, then the build after the line pass and the checker's reading, all under one checksum.
#include "tool/check/line_record.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

#include "base/file_store.h"
#include "output/binary_files.h"
#include "output/scenario_file_reader.h"

namespace scenario {
namespace {

// A record is this text, then an 8-byte checksum of the body, then the body; reading rejects any
// file that does not start with it.
constexpr std::string_view kMagic = "scenario line record 1\n";
// Past this the record would cost more to write and read than the line pass it saves.
constexpr std::size_t kLargestRecord = std::size_t{16} << 20;

// Tells a damaged record from a sound one; not meant to stand against a forger.
std::uint64_t checksum(std::string_view bytes) {
    // The size is folded into the seed so that texts differing only by trailing zero bytes, which
    // the zero-padded tail would otherwise hide, sum differently.
    std::uint64_t h = 0x9E3779B97F4A7C15u ^ bytes.size();
    const auto mix = [&h](std::uint64_t word) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        mix(word);
    }
    std::uint64_t tail = 0;
    // Copies the 0 to 7 leftover bytes into a zeroed word, which is mixed in even when none are
    // left; for 11 bytes, one full word and then 3 bytes padded with zeros.
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    mix(tail);
    return h;
}

// Encoders that hand their bytes to a sink append them in place.
class RecordWriter : public ByteSink {
  public:
    void append(std::string_view piece) override { bytes.append(piece); }
    // Eight raw bytes in the machine's own byte order; `RecordReader::number` copies them back the
    // same way.
    void number(std::uint64_t v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void signedNumber(std::int64_t v) { number(static_cast<std::uint64_t>(v)); }
    // Length first, then the bytes, so the reader can take exactly that many.
    void text(std::string_view v) {
        number(v.size());
        bytes.append(v);
    }
    void identity(const FileIdentity& f) {
        for (std::uint64_t v : {f.device, f.inode, f.size}) number(v);
        signedNumber(f.modifiedNs);
        signedNumber(f.changedNs);
    }
    void location(const Location& l) {
        text(l.file);
        for (std::int32_t v : {l.line, l.firstColumn, l.lastColumn}) signedNumber(v);
    }
    // The field order here must match `RecordReader::diagnostics` exactly. An absent position is
    // written as flag 0 plus the value 0.
    void diagnostics(const std::vector<Diagnostic>& list) {
        number(list.size());
        for (const Diagnostic& d : list) {
            number(d.severity == Severity::Error ? 1 : 0);
            location(d.location);
            signedNumber(d.code);
            text(d.name);
            number(d.position ? 1 : 0);
            signedNumber(d.position.value_or(0));
            text(d.message);
            text(d.detail);
            location(d.related);
            number(d.afterFirst ? 1 : 0);
            text(d.suggestion);
            text(d.relatedMessage);
        }
    }

    std::string bytes;
};

// Thrown by the reader on any read past the end or out of range; `readLineRecord` catches it and
// treats the record as absent.
struct Damaged : std::exception {};

class RecordReader {
  public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t number() {
        std::uint64_t v = 0;
        std::memcpy(&v, take(sizeof v).data(), sizeof v);
        return v;
    }
    std::int64_t signedNumber() { return static_cast<std::int64_t>(number()); }
    // A stored value outside the int32 range, such as 2^31, counts as damage rather than being
    // narrowed.
    std::int32_t number32() {
        const std::int64_t v = signedNumber();
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            throw Damaged();
        return static_cast<std::int32_t>(v);
    }
    bool flag() { return number() != 0; }
    // The view points into the record's bytes and stays valid only while they do.
    std::string_view textView() { return take(number()); }
    std::string text() { return std::string(textView()); }
    FileIdentity identity() {
        FileIdentity f;
        f.device = number();
        f.inode = number();
        f.size = number();
        f.modifiedNs = signedNumber();
        f.changedNs = signedNumber();
        return f;
    }
    Location location() {
        Location l;
        l.file = text();
        l.line = number32();
        l.firstColumn = number32();
        l.lastColumn = number32();
        return l;
    }
    std::vector<Diagnostic> diagnostics() {
        // The list is sized by `count()` first, so a damaged count cannot ask for a huge
        // allocation.
        std::vector<Diagnostic> list(count());
        for (Diagnostic& d : list) {
            d.severity = flag() ? Severity::Error : Severity::Warning;
            d.location = location();
            d.code = number32();
            d.name = text();
            const bool hasPosition = flag();
            const std::int32_t position = number32();
            if (hasPosition) d.position = position;
            d.message = text();
            d.detail = text();
            d.related = location();
            d.afterFirst = flag();
            d.suggestion = text();
            d.relatedMessage = text();
        }
        return list;
    }
    // A count of things that each take at least one number, so never more than the bytes left.
    std::size_t count() {
        const std::uint64_t n = number();
        // Each item takes at least one 8-byte number, so with 40 bytes left at most 5 can follow;
        // a larger count is damage.
        if (n > (bytes_.size() - at_) / sizeof(std::uint64_t)) throw Damaged();
        return static_cast<std::size_t>(n);
    }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view take(std::uint64_t size) {
        // Compared against the bytes left rather than `at_ + size`, so a huge stored length cannot
        // wrap around.
        if (size > bytes_.size() - at_) throw Damaged();
        const std::string_view piece = bytes_.substr(at_, static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return piece;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The build's shared variables and the compile step's state, in one order for both directions.
template <typename Build, typename Visit>
void eachBuildNumber(Build& b, Visit&& visit) {
    // Writing and reading both go through this one order, so adding or moving a field here changes
    // the record layout on both sides at once.
    for (auto& v : b.tunnelStarts) visit(v);
    for (auto& v : b.tunnelEnds) visit(v);
    for (auto* v : {&b.tunnelCount,    &b.buildLinePlan,   &b.cursor,        &b.innerCursor,
                    &b.walkCount,      &b.scanIndex,       &b.blockedFlag,   &b.markIndex,
                    &b.lowStepMetre,   &b.planLength,      &b.lastCellIndex, &b.messageAnswer,
                    &b.errorCode,      &b.errorSpare,      &b.errorPosition, &b.signSlot,
                    &b.gradientCursor, &b.currentGradient, &b.planCursor,    &b.stationCounter,
                    &b.speedCursor,    &b.adhesionCursor,  &b.currentSpeed,  &b.currentAdhesion})
        visit(*v);
}

void writeModel(RecordWriter& out, const LineModel& model) {
    const ScenarioBuild& b = model.build;
    out.number(model.trainPassRuns ? 1 : 0);
    // The cells' byte count comes before the encoder appends them, so the reader can take the
    // cells as one length-prefixed text.
    out.number(b.trackCells.size() * kTrackCellRecordSize);
    encodeTrackCells(b.trackCells, out);
    out.text(encodeStationTable(b.stationTable));
    eachBuildNumber(b, [&out](std::int32_t v) { out.signedNumber(v); });
    out.text(b.currentLine);
    out.diagnostics(b.warnings);
    out.diagnostics(b.errors);
}

LineModel readModel(RecordReader& in, const ScenarioIdentity& names) {
    LineModel model;
    ScenarioBuild& b = model.build;
    // The names are taken from `names`, which the header has already matched.
    b.scenarioName = names.scenarioName;
    b.trainNumber = names.trainNumber;
    model.trainPassRuns = in.flag();
    // With no cell bytes, the decoder is skipped and `trackCells` stays empty.
    if (const std::string_view cells = in.textView(); !cells.empty()) {
        Decoded<std::vector<TrackCell>> decoded = decodeTrackCells(cells);
        if (!decoded.ok()) throw Damaged();
        b.trackCells = std::move(decoded.records);
    }
    Decoded<StationTable> stations = decodeStationTable(in.textView());
    if (!stations.ok()) throw Damaged();
    b.stationTable = std::move(stations.records);
    eachBuildNumber(b, [&in](std::int32_t& v) { v = in.number32(); });
    b.currentLine = in.text();
    b.warnings = in.diagnostics();
    b.errors = in.diagnostics();
    return model;
}

void writeCheck(RecordWriter& out, const LineTextCheck& check) {
    out.location(check.start);
    out.diagnostics(check.encoding);
    out.diagnostics(check.records);
    // The values are widened to int64 here but read back through `number32`, so each must fit in
    // int32.
    for (std::int64_t v : {std::int64_t{check.routeLength}, std::int64_t{check.signRecords},
                           std::int64_t{check.ownRecords}, std::int64_t{check.otherRecords}})
        out.signedNumber(v);
}

LineTextCheck readCheck(RecordReader& in) {
    LineTextCheck check;
    check.start = in.location();
    check.encoding = in.diagnostics();
    check.records = in.diagnostics();
    check.routeLength = in.number32();
    check.signRecords = in.number32();
    check.ownRecords = in.number32();
    check.otherRecords = in.number32();
    return check;
}

std::string hexadecimal(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right and always gives 16 digits, zero-padded; 0x1F becomes fifteen zeros
    // followed by "f".
    for (std::size_t i = 16; i-- > 0; v >>= 4) text[i] = kDigits[v & 0xF];
    return text;
}

}  // namespace

std::optional<std::filesystem::path> lineRecordFile(const std::filesystem::path& outDirectory) {
    const std::optional<std::filesystem::path> cache = userCacheDirectory();
    if (!cache) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(outDirectory, ec);
    if (ec) return std::nullopt;
    // One record per output directory in the user cache, named by the checksum of the directory's
    // absolute path. The result is nothing when there is no cache directory or the path cannot be
    // made absolute.
    return *cache / ("line-" + hexadecimal(checksum(textFromPath(absolute))) + ".record");
}

std::optional<LineRecord> readLineRecord(const std::filesystem::path& file,
                                         const ScenarioIdentity& names, std::string_view lineBytes,
                                         const std::optional<FileIdentity>& lineDataFile) {
    const std::optional<FileIdentity> program = programIdentity();
    if (!program) return std::nullopt;
    const std::optional<std::string> bytes = readWholeFile(file);
    // The file must be at least the magic text plus the 8-byte checksum, and no larger than the
    // size the writer allows.
    if (!bytes || bytes->size() > kLargestRecord || bytes->size() < kMagic.size() + 8 ||
        std::string_view(*bytes).substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    const std::string_view body = std::string_view(*bytes).substr(kMagic.size() + 8);
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes->data() + kMagic.size(), sizeof sum);
    if (sum != checksum(body)) return std::nullopt;
    try {
        RecordReader in(body);
        // The same order as `writeLineRecord`: program, scenario name, train number, line text.
        // These are views, so a mismatch costs no copy.
        if (in.identity() != *program || in.textView() != names.scenarioName ||
            in.textView() != names.trainNumber || in.textView() != lineBytes)
            return std::nullopt;
        LineRecord record;
        record.lineDataFile = in.identity();
        // A line data file replaced since is found before the model is decoded.
        if (record.lineDataFile != lineDataFile) return std::nullopt;
        record.model = readModel(in, names);
        record.check = readCheck(in);
        // Bytes left over after the check mean the layout does not match, so the record is
        // rejected.
        if (!in.atEnd()) return std::nullopt;
        return record;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

void writeLineRecord(const std::filesystem::path& file, const ScenarioIdentity& names,
                     std::string_view lineBytes, const LineRecord& record) {
    const std::optional<FileIdentity> program = programIdentity();
    if (!program) return;
    RecordWriter body;
    // Mostly the line text and the cells: grown in place, not copied at each doubling.
    body.bytes.reserve(lineBytes.size() +
                       record.model.build.trackCells.size() * kTrackCellRecordSize +
                       (std::size_t{64} << 10));
    body.identity(*program);
    body.text(names.scenarioName);
    body.text(names.trainNumber);
    body.text(lineBytes);
    body.identity(record.lineDataFile);
    writeModel(body, record.model);
    writeCheck(body, record.check);
    // Over the limit, nothing is written, because `readLineRecord` would reject such a file
    // anyway.
    if (body.bytes.size() + kMagic.size() + 8 > kLargestRecord) return;
    RecordWriter head;
    // The checksum covers only the body; the magic text and the checksum itself sit outside it.
    head.number(checksum(body.bytes));
    try {
        createDirectories(file.parent_path());
        writeFileInPieces(file, [&](ByteSink& sink) {
            sink.append(kMagic);
            sink.append(head.bytes);
            sink.append(body.bytes);
        });
    } catch (const std::exception&) {
        // An unwritable cache costs only the next compile's time.
    }
}

}  // namespace scenario
