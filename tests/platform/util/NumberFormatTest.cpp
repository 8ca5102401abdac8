/*
 * Pins the exact text that the formatters in lp::fmt_num produce. The tests share no state: each
 * feeds literal inputs to one formatter and compares whole strings, and the table loops stream the
 * input so a failing row can be found. The rounding rules differ on purpose between functions:
 * two_digits and thousands round halves away from zero, cooldown_text rounds them to even, and
 * minutes_seconds drops the fraction.
 */
#include "platform/util/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

namespace f = lp::fmt_num;

TEST(NumberFormat, IntText) {
    EXPECT_EQ(f::int_text(0), "0");
    EXPECT_EQ(f::int_text(25), "25");
    EXPECT_EQ(f::int_text(-150), "-150");
    // INT_MIN has no positive counterpart in int, so code that negates before printing would
    // overflow here.
    EXPECT_EQ(f::int_text(INT_MIN), "-2147483648");
}

TEST(NumberFormat, TwoDigits) {
    // Padding counts digits, not the sign, so -7 gives "-07". Rounding comes first: -0.4 becomes a
    // zero without a sign, and 99.5 grows to "100".
    const std::pair<double, const char*> cases[] = {
        {7, "07"},     {0, "00"},   {-0.0, "00"},  {-0.4, "00"},   {12, "12"},
        {123, "123"},  {2.5, "03"}, {0.5, "01"},   {1.49, "01"},   {-7, "-07"},
        {-2.5, "-03"}, {9.5, "10"}, {99.5, "100"}, {-123, "-123"}, {1e10, "10000000000"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(f::two_digits(v), text) << v;
}

TEST(NumberFormat, Thousands) {
    // Grouping has to follow rounding: 999.5 becomes 1000 and only then gains its dot.
    const std::pair<double, const char*> cases[] = {
        {15000, "15.000"},
        {0, "0"},
        {-0.2, "0"},
        {999, "999"},
        {1000, "1.000"},
        {999.5, "1.000"},
        {1234567, "1.234.567"},
        {-1234567, "-1.234.567"},
        {100000, "100.000"},
        {2.5, "3"},
        {-2.5, "-3"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(f::thousands(v), text) << v;
}

TEST(NumberFormat, FloatTextIsShortestRoundTrip) {
    // The two neighbours near 0.0601 need all their digits to stay apart, while 0.1f must stop at
    // "0.1".
    const std::pair<float, const char*> cases[] = {
        {150.0f, "150"},
        {37.5f, "37.5"},
        {0.1f, "0.1"},
        {-0.0f, "0"},
        {0.0f, "0"},
        {-2.25f, "-2.25"},
        {1e-7f, "1e-07"},
        {0.06011675f, "0.06011675"},
        {0.06011676f, "0.06011676"},
        {100.0f, "100"},
        {1.0f / 3.0f, "0.33333334"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(f::float_text(v), text) << v;
    // Whatever the value, the text reads back as exactly the same float.
    for (float v : {3.4028235e38f, 1.17549435e-38f, 123456.789f, 0.3f, 7e-45f}) {
        EXPECT_EQ(std::strtof(f::float_text(v).c_str(), nullptr), v) << f::float_text(v);
    }
}

TEST(NumberFormat, CooldownRoundsHalvesToEven) {
    // 2.5 goes down to 2 and 3.5 up to 4; a result of zero never shows a minus.
    const std::pair<float, const char*> cases[] = {
        {2.5f, "2"},  {3.5f, "4"},  {0.5f, "0"},  {1.5f, "2"},   {2.4f, "2"},   {2.6f, "3"},
        {-0.4f, "0"}, {-0.5f, "0"}, {-0.0f, "0"}, {-1.5f, "-2"}, {10.0f, "10"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(f::cooldown_text(v), text) << v;
}

TEST(NumberFormat, MinutesSeconds) {
    // 299.99 stays at 4 * 60 + 59 seconds. Minutes don't wrap into hours, and negative or NaN
    // input reads as zero.
    const std::pair<float, const char*> cases[] = {
        {300.0f, "05:00"},   {299.99f, "04:59"},
        {0.0f, "00:00"},     {59.9f, "00:59"},
        {61.0f, "01:01"},    {-3.0f, "00:00"},
        {6000.0f, "100:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(f::minutes_seconds(v), text) << v;
}

} // namespace
