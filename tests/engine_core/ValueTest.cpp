#include "engine/core/Value.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using engine::Value;

// A number reaches an int parameter only when an int holds it; converting any other float is
// undefined, so it does not convert.
TEST(ValueTest, FloatsBecomeIntsOnlyWhenWholeAndInRange) {
    struct Case {
        float in;
        std::optional<int> out;
    };
    const Case cases[] = {
        {3.0f, 3},
        {-2147483648.0f, -2147483647 - 1},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, std::nullopt},
        {3.4e38f, std::nullopt},
        {-3.4e38f, std::nullopt},
        {std::numeric_limits<float>::infinity(), std::nullopt},
        {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
        {2.5f, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.in).AsInt(), c.out) << c.in;
    EXPECT_EQ(Value::ParseLoose("2147483648").AsInt(), std::nullopt);
    EXPECT_EQ(Value::ParseLoose("-7").AsInt(), -7);
}
