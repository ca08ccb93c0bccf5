// The route page's data as JSON text, made member by member: the long arrays (cells, plan, curves,
// origins) are written straight as text, with no document in between, and one member can be
// replaced without making the rest again.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenario {

// Appends JSON values to one string; commas go in by themselves.
class JsonWriter {
  public:
    void number(std::int64_t value);
    void number(double value);  // shortest form that reads back the same; null when not finite
    void tenths(double value);  // rounded to a tenth, the point left out of a whole number
    void string(std::string_view utf8);
    void raw(std::string_view json);  // a whole value, already JSON text
    void open(char bracket);          // '[' or '{'
    void close(char bracket);         // ']' or '}'
    void key(std::string_view name);
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    std::string take() { return std::move(out_); }

  private:
    void beforeValue();

    std::string out_;
    bool comma_ = false;
};

class PageData {
  public:
    void setText(std::string_view name, std::string json);
    void set(std::string_view name, const nlohmann::json& value);
    // One JSON object, its members in the order first set.
    std::string text() const;

  private:
    std::vector<std::pair<std::string, std::string>> members_;
};

}  // namespace scenario
