// The page data's JSON text: numbers and names written without a document read back as the values
// they were, and a member set again replaces the one before in its place.
#include "tool/view/page_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace scenario {
namespace {

// Checks JsonWriter and PageData by writing values and parsing the produced text back with
// nlohmann::json. Writer calls go open, then key before each member value, then the matching
// close, and take returns the finished text. The tests cover nested arrays, escaped strings,
// doubles and tenths rounding, and show that PageData keeps a member's first position when it is
// set again.
TEST(JsonWriter, WritesArraysAndObjectsThatReadBackAsWritten) {
    JsonWriter out;
    out.open('{');
    out.key("ints");
    out.open('[');
    // Includes 2^40 to show values beyond 32 bits survive.
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{1} << 40})
        out.number(v);
    out.close(']');
    out.key("empty");
    out.open('[');
    out.close(']');
    out.key("name \"quoted\"");
    // The newline must be written escaped, since the one-line check below forbids a raw one.
    out.string("BORGO \u00c8\n</script>");
    out.key("doubles");
    out.open('[');
    out.number(0.1);
    // NaN has no JSON form; it reads back as null.
    out.number(std::numeric_limits<double>::quiet_NaN());
    out.close(']');
    out.close('}');
    const std::string text = out.take();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "an event's data is one line";
    const nlohmann::json read = nlohmann::json::parse(text);
    EXPECT_EQ(read["ints"], nlohmann::json({0, -7, std::int64_t{1} << 40}));
    EXPECT_EQ(read["empty"], nlohmann::json::array());
    EXPECT_EQ(read["name \"quoted\""], "BORGO \u00c8\n</script>");
    EXPECT_EQ(read["doubles"][0], 0.1);
    EXPECT_TRUE(read["doubles"][1].is_null());
}

TEST(JsonWriter, TenthsAreTheRoundedValue) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},        {0.04, "0"},    {12.0, "12"}, {12.34, "12.3"}, {12.35, "12.4"},
        {-12.34, "-12.3"}, {-0.5, "-0.5"}, {-0.04, "0"}, {99.96, "100"},  {123456.78, "123456.8"},
    };
    for (const auto& c : cases) {
        JsonWriter out;
        out.tenths(c.value);
        const std::string text = out.take();
        EXPECT_EQ(text, c.text) << c.value;
        // The text must parse to the value rounded to one decimal, so 99.96 gives "100" and -0.04
        // gives "0" without a minus sign.
        EXPECT_EQ(nlohmann::json::parse(text).get<double>(), std::round(c.value * 10) / 10)
            << c.value;
    }
}

TEST(PageData, MemberSetAgainIsReplacedInPlace) {
    PageData data;
    data.set("title", "Route");
    data.setText("cells", "[[1,2],[3]]");
    data.set("diagnostics", nlohmann::json::array());
    data.set("title", "Other");
    // setText inserts its argument as raw JSON, not as a quoted string.
    EXPECT_EQ(data.text(), R"({"title":"Other","cells":[[1,2],[3]],"diagnostics":[]})");
}

}  // namespace
}  // namespace scenario
