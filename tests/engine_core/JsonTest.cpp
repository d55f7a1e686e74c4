#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Exceptions.h"

using nlohmann::json;

namespace {

std::optional<int> IntOf(const char* text, int min = -5, int max = 9) {
    try {
        return engine::JsonInt(json::parse(text), min, max, "level");
    } catch (const engine::FormatException&) {
        return std::nullopt;
    }
}

}  // namespace

// Only a whole number inside the range is read; converting any other would be undefined or
// would wrap into the range (2^32 + 3 read as 3).
TEST(JsonTest, WholeNumbersAreReadOnlyInsideTheirRange) {
    struct Case {
        const char* text;
        std::optional<int> out;
    };
    const Case cases[] = {
        {"3", 3},
        {"-5", -5},
        {"9", 9},
        {"4.0", 4},
        {"10", std::nullopt},
        {"-6", std::nullopt},
        {"3.5", std::nullopt},
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"4294967299", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[3]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IntOf(c.text), c.out) << c.text;
    EXPECT_EQ(IntOf("2147483647", 0, 2147483647), 2147483647);
    EXPECT_EQ(IntOf("-2147483648", -2147483647 - 1, 0), -2147483647 - 1);
    EXPECT_EQ(IntOf("2147483648", 0, 2147483647), std::nullopt);
    EXPECT_EQ(IntOf("7", 8, 9), std::nullopt);
}

TEST(JsonTest, TheProblemNamesTheValueAsWritten) {
    try {
        engine::JsonInt(json::parse("1e300"), 0, 9, "level");
        FAIL() << "1e300 was read";
    } catch (const engine::FormatException& e) {
        EXPECT_EQ(e.Message(), "level is 1e+300, not a whole number from 0 to 9");
    }
}

TEST(JsonTest, FloatsAreReadOnlyWhenAFloatHoldsThem) {
    EXPECT_EQ(engine::JsonFloat(json(1.5), "x"), 1.5f);
    EXPECT_EQ(engine::JsonFloat(json(-3), "x"), -3.0f);
    EXPECT_EQ(engine::JsonFloat(json(3.4e38), "x"), 3.4e38f);
    for (const json& bad : {json(1e300), json(-1e39), json("1"), json(nullptr)})
        EXPECT_THROW(engine::JsonFloat(bad, "x"), engine::FormatException) << bad;
}

// Each bad part (a byte, or the start of a character cut short) becomes one U+FFFD; good
// sequences, multi-byte ones too, stay as they are. Dumped JSON replaces alike.
TEST(JsonTest, TextIsMadeValidUtf8AndDumpsWithoutThrowing) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xE6\x82\xB2\xE4\xBC\xA4", "\xE6\x82\xB2\xE4\xBC\xA4"},  // two CJK characters
        {"\xF0\x9F\x8D\x89", "\xF0\x9F\x8D\x89"},                  // four bytes
        {"a\xFFz", "a" + r + "z"},
        {"a\xC3z", "a" + r + "z"},            // a lead byte without its continuation
        {"\x80", r},                          // a stray continuation
        {"\xC0\xAF", r + r},                  // overlong
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"end\xE6\x82", "end" + r},           // cut short
        {"a\xE6\x82z", "a" + r + "z"},        // cut short inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ValidUtf8(c.in), c.out) << c.in;
        EXPECT_EQ(json::parse(engine::DumpJson(json{{"t", c.in}}))["t"], engine::ValidUtf8(c.in)) << c.in;
    }
}
