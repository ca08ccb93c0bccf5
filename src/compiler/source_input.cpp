// The compile step's open source file: reading first fields, warnings and errors at records.
#include "compiler/source_input.h"

#include <utility>

#include "base/failures.h"

namespace scenario {

void SourceInput::open(const std::string& fileName) {
    // Closing first hands the earlier file's warnings to the build before its reader is replaced.
    close();
    // A file that cannot be opened is the failure's place, not the record read before it.
    fileName_ = fileName;
    record_ = Location{fileName, 0, 0, 0};
    // A text the store lends is read in place; only otherwise are the bytes read into a copy the
    // reader owns. A file that is neither lent nor readable throws a RunTimeFailure naming it.
    if (const std::optional<std::string_view> lent = files_.lend(fileName)) {
        reader_.emplace(FieldReader::Borrowed{}, *lent, fileName);
        return;
    }
    std::optional<std::string> bytes = files_.read(fileName);
    if (!bytes)
        throw RunTimeFailure("the source file " + fileName + " is missing or cannot be read");
    reader_.emplace(std::move(*bytes), fileName);
}

void SourceInput::close() {
    // With no file open this does nothing, so a second close is a no-op. fileName_ stays set for
    // closeAndDelete.
    if (!reader_) return;
    if (build_.cellWatcher) build_.cellWatcher->recordEnds(record_);
    for (const Diagnostic& w : reader_->warnings()) keepWarning(build_.warnings, w);
    reader_.reset();
}

void SourceInput::closeAndDelete() {
    close();
    files_.remove(fileName_);
}

FieldReader& SourceInput::reader() {
    // Throws rather than read from nothing when no file is open.
    if (!reader_) throw RunTimeFailure("no source file is open");
    return *reader_;
}

std::string_view SourceInput::readFirstField() {
    if (build_.cellWatcher) build_.cellWatcher->recordEnds(record_);
    // Asked before the read; the extra-field warning below can be given only when this is true and
    // the field read is not empty.
    const bool afterValues = reader().valueOnCurrentLine();
    build_.currentLine = reader_->readTextView();  // into the capacity it has
    // The file's name was set at open: a record costs no copy of it.
    record_.line = reader_->line();
    record_.firstColumn = reader_->firstColumn();
    record_.lastColumn = reader_->lastColumn();
    if (!afterValues || build_.currentLine.empty()) return build_.currentLine;
    // One note per line: the first extra field says it.
    const std::vector<Diagnostic>& kept = build_.warnings;
    // Only the last kept warning is compared: when it is already at this file and line, no further
    // note is added.
    const bool noted = !kept.empty() && kept.back().location.file == record_.file &&
                       kept.back().location.line == record_.line;
    if (!noted)
        warnAtRecord(kExtraFieldsWarning, "line holds more fields than its record takes: \"" +
                                              build_.currentLine.substr(0, 40) +
                                              "\" is read as a first field");
    return build_.currentLine;
}

void SourceInput::noteMisplacedKeyword(SourcePlace place) {
    if (build_.cellWatcher) build_.cellWatcher->recordExamined(place, record_);
    std::string note = misplacedKeywordNote(build_.currentLine, place);
    if (!note.empty()) warnAtRecord(kMisplacedKeywordWarning, std::move(note));
}

void SourceInput::warnAtRecord(std::string_view name, std::string message) {
    keepWarning(build_.warnings, makeWarning(name, record_, std::move(message)));
}

void SourceInput::recordError(std::int32_t code) {
    scenario::recordError(build_, code, build_.errorPosition, record_);
}

void SourceInput::recordError(std::int32_t code, std::int32_t position) {
    scenario::recordError(build_, code, position, record_);
}

void SourceInput::recordFailure(const std::string& reason) {
    // An open reader gives the place where reading failed; after a close, the last record read
    // stands.
    Location at = reader_ ? reader_->location() : record_;
    scenario::recordError(build_, 25, build_.errorPosition, std::move(at));
    // recordError has just pushed an entry, so back() is this failure's own.
    build_.errors.back().detail = reason;
}

void SourceInput::recordMissingFile(std::int32_t code, const std::string& fileName) {
    scenario::recordError(build_, code, build_.errorPosition, Location{fileName, 0, 0, 0});
}

}  // namespace scenario
