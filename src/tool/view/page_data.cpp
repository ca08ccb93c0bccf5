// The JSON writer and the page data's members. Strings go through the JSON library's own escaping,
// so that a name reads the same as in every other JSON the tool writes.
#include "tool/view/page_data.h"

#include <array>
#include <charconv>
#include <cmath>

namespace scenario {

void JsonWriter::beforeValue() {
    if (comma_) out_ += ',';
    comma_ = true;
}

void JsonWriter::number(std::int64_t value) {
    // The comma and the digits in one append: the arrays hold hundreds of thousands of numbers.
    std::array<char, 24> text{};
    char* end = text.data();
    if (comma_) *end++ = ',';
    comma_ = true;
    end = std::to_chars(end, text.data() + text.size(), value).ptr;
    out_.append(text.data(), end);
}

void JsonWriter::number(double value) {
    beforeValue();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out_.append(digits.data(), end);
}

// As whole tenths: far quicker than the shortest form of the double, and the same value read.
void JsonWriter::tenths(double value) {
    const double scaled = std::round(value * 10.0);
    if (!(std::abs(scaled) < 1e17)) return number(scaled / 10.0);
    const auto whole = static_cast<std::int64_t>(scaled);
    const std::int64_t digit = whole % 10;
    if (digit == 0) return number(whole / 10);
    // -0.5 has no whole part to carry its sign.
    if (whole < 0 && whole > -10) return number(static_cast<double>(whole) / 10.0);
    number(whole / 10);
    out_ += '.';
    out_ += static_cast<char>('0' + (digit < 0 ? -digit : digit));
}

void JsonWriter::string(std::string_view utf8) {
    raw(nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonWriter::raw(std::string_view json) {
    beforeValue();
    out_.append(json);
}

void JsonWriter::open(char bracket) {
    beforeValue();
    out_ += bracket;
    comma_ = false;
}

void JsonWriter::close(char bracket) {
    out_ += bracket;
    comma_ = true;
}

void JsonWriter::key(std::string_view name) {
    string(name);
    out_ += ':';
    comma_ = false;
}

void PageData::setText(std::string_view name, std::string json) {
    for (auto& [key, value] : members_)
        if (key == name) {
            value = std::move(json);
            return;
        }
    members_.emplace_back(name, std::move(json));
}

void PageData::set(std::string_view name, const nlohmann::json& value) {
    setText(name, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string PageData::text() const {
    std::size_t size = 2;
    for (const auto& [key, value] : members_) size += key.size() + value.size() + 4;
    JsonWriter out;
    out.reserve(size);
    out.open('{');
    for (const auto& [key, value] : members_) {
        out.key(key);
        out.raw(value);
    }
    out.close('}');
    return out.take();
}

}  // namespace scenario
