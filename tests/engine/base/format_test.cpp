/*
 * Pins down how numbers turn into text and back, and how money amounts behave at the edges of a
 * 64-bit integer. Most tests walk a table of inputs and expected results, with the failing input
 * printed. The cases centre on ties in rounding, values that don't fit, and text that is almost a
 * number. The parsers differ in how they fail: the plain ones return false and leave the output
 * alone, while the money one yields zero.
 */
#include "engine/base/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(Format, N0Integers) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Commas go in after the sign is set apart, so -999 gets none. The size of kMin is one more
    // than kMax, so it can't be formatted by simply negating it as a signed value.
    const Case cases[] = {
        {0, "0"},           {999, "999"},       {1000, "1,000"},
        {-1000, "-1,000"},  {-999, "-999"},     {1234567, "1,234,567"},
        {100000, "100,000"}, {kMax, "9,223,372,036,854,775,807"},
        {kMin, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_n0(c.value), c.text) << c.value;
    EXPECT_EQ(format_n0(42), "42");                      // int
    // The cast gives the largest unsigned 64-bit value, which is cut to kMax and doesn't wrap to
    // -1.
    EXPECT_EQ(format_n0(std::uint64_t(-1)), "9,223,372,036,854,775,807");  // clamped
}

TEST(Format, N0FractionsRoundHalfToEven) {
    struct Case {
        double value;
        const char* text;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding comes before grouping,
    // so 999.6 gains a comma as 1,000, and -0.4 must not leave a sign on the zero. 1e20 is past
    // the 64-bit range, so it can't be printed by way of an integer.
    const Case cases[] = {
        {2.5, "2"},        {3.5, "4"},          {-2.5, "-2"},        {-3.5, "-4"},
        {0.5, "0"},        {-0.4, "0"},         {1234.5, "1,234"},   {1235.5, "1,236"},
        {999.6, "1,000"},  {-1234567.49, "-1,234,567"},  {2.5000001, "3"},
        {1e20, "100,000,000,000,000,000,000"},
        {std::nan(""), "0"}, {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_n0(c.value), c.text) << c.value;
    EXPECT_EQ(format_n0(2.5f), "2");  // float goes the double way
}

TEST(Format, RoundHalfEven) {
    struct Case {
        double value, rounded;
    };
    // 4503599627370497 is 2^52 + 1, where doubles no longer hold fractions. Rounding by adding 0.5
    // would land on a tie and give ...498, so such values have to come through unchanged.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {-0.5, 0},  {-1.5, -2},        {2.49999, 2},
        {2.50001, 3}, {-2.6, -3}, {7, 7},   {4503599627370497.0, 4503599627370497.0},
    };
    for (const Case& c : cases) EXPECT_EQ(round_half_even(c.value), c.rounded) << c.value;
    EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));

    EXPECT_EQ(round_half_even_to_int(2.5), 2);
    EXPECT_EQ(round_half_even_to_int(-3.5), -4);
    EXPECT_EQ(round_half_even_to_int(1e30), kMax);
    EXPECT_EQ(round_half_even_to_int(-1e30), kMin);
    // This is 2^63, one past kMax. A double can't hold kMax exactly, so the range check has to
    // treat 2^63 itself as too large.
    EXPECT_EQ(round_half_even_to_int(9223372036854775808.0), kMax);
    EXPECT_EQ(round_half_even_to_int(std::nan("")), 0);
}

// These forms carry no commas, unlike format_n0, and 1234567.0f comes out without an exponent.
TEST(Format, PlainTexts) {
    EXPECT_EQ(plain_int(0), "0");
    EXPECT_EQ(plain_int(-1234567), "-1234567");
    EXPECT_EQ(plain_int(kMin), "-9223372036854775808");
    EXPECT_EQ(plain_float(2.9f), "2.9");
    EXPECT_EQ(plain_float(1234567.0f), "1234567");
    EXPECT_EQ(plain_float(-0.5f), "-0.5");
}

TEST(Format, ParseIntIsStrict) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t value;
    };
    // White space is allowed around the number but not inside it. Leading zeros stay decimal, so
    // 007 is 7, and a plus sign is refused.
    const Case cases[] = {
        {"0", true, 0},         {"123", true, 123},   {"-5", true, -5},
        {"  42 ", true, 42},    {"\t7\n", true, 7},   {"007", true, 7},
        {"9223372036854775807", true, kMax},          {"-9223372036854775808", true, kMin},
        {"9223372036854775808", false, 0},            {"-9223372036854775809", false, 0},
        {"", false, 0},         {"   ", false, 0},    {"-", false, 0},
        {"+1", false, 0},       {"12a", false, 0},    {"a12", false, 0},
        {"1 2", false, 0},      {"12.0", false, 0},   {"1e5", false, 0},
        {"0x10", false, 0},     {"--1", false, 0},
    };
    for (const Case& c : cases) {
        // -77 is not an expected value in the table, so it shows whether a refused text left the
        // output untouched.
        std::int64_t out = -77;
        EXPECT_EQ(parse_int(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : -77) << '"' << c.text << '"';
    }
}

TEST(Format, ParseFloatIsStrict) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // 3.4e38 still fits a float, whose largest value is about 3.4028235e38, while 1e39 doesn't.
    // The words inf and nan are refused too, though std::from_chars would take them.
    const Case cases[] = {
        {"2.9", true, 2.9f},   {" -0.5 ", true, -0.5f}, {"1e5", true, 1e5f},
        {"3", true, 3.0f},     {".5", true, 0.5f},      {"3.4e38", true, 3.4e38f},
        {"", false, 0},        {"+1", false, 0},        {"1,5", false, 0},
        {"1.5x", false, 0},    {"inf", false, 0},       {"nan", false, 0},
        {"1e39", false, 0},    {"-", false, 0},         {"1.5 2", false, 0},
    };
    for (const Case& c : cases) {
        float out = -77;
        EXPECT_EQ(parse_float(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : -77.0f) << '"' << c.text << '"';
    }
}

TEST(Money, ParseReadsADecimalNumberAndDropsTheFraction) {
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Looser than parse_int: a plus sign and a fraction are accepted. The fraction is cut, not
    // rounded, so -2.9 gives -2 and kMax followed by .9 still fits. Bad or overflowing text gives
    // 0, which a caller can't tell from a real zero.
    const Case cases[] = {
        {"0", 0},
        {"123", 123},
        {"1500.5", 1500},
        {"1500.999999999999999999999", 1500},
        {"12.0", 12},
        {"7.", 7},
        {".5", 0},
        {"+1500", 1500},
        {"-5", -5},
        {"-2.9", -2},
        {"-0", 0},
        {"  42 ", 42},
        {"\t\r\n42\n", 42},
        {"007", 7},
        {"0000000000000000000000000000001", 1},  // leading zeros are no overflow
        {"9223372036854775807", kMax},
        {"9223372036854775807.9", kMax},
        {"-9223372036854775808", kMin},
        {"9223372036854775808", 0},
        {"-9223372036854775809", 0},
        {"99999999999999999999999", 0},
        {"", 0},
        {"   ", 0},
        {".", 0},
        {"+", 0},
        {"-", 0},
        {"abc", 0},
        {"12a", 0},
        {"1 000", 0},
        {"1,000", 0},
        {"1e5", 0},
        {"1.5.5", 0},
        {"++1", 0},
        {"+-1", 0},
        {"- 1", 0},
        {"0x10", 0},
        {"1500.5x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Money::parse(c.text).value(), c.value) << c.text;
    EXPECT_EQ(Money::parse(Money(kMin).to_text()).value(), kMin);
    EXPECT_EQ(Money(-1234).to_text(), "-1234");
}

TEST(Money, CheckedAndSaturatingArithmetic) {
    Money m(kMax - 10);
    EXPECT_TRUE(m.try_add(Money(10)));
    EXPECT_EQ(m.value(), kMax);
    EXPECT_FALSE(m.try_add(Money(1)));
    EXPECT_EQ(m.value(), kMax);  // unchanged
    EXPECT_TRUE(m.try_sub(Money(kMax)));
    EXPECT_EQ(m.value(), 0);

    Money low(kMin + 1);
    EXPECT_FALSE(low.try_sub(Money(2)));
    EXPECT_EQ(low.value(), kMin + 1);
    // 0 - kMin would be 2^63, one more than kMax. Subtracting by adding the negated amount would
    // fail here, because kMin has no positive counterpart.
    EXPECT_FALSE(Money(0).try_sub(Money(kMin)));

    // The operators stop at the nearest limit where try_add and try_sub would refuse and keep the
    // old value.
    EXPECT_EQ((Money(kMax) + Money(5)).value(), kMax);
    EXPECT_EQ((Money(kMin) + Money(-5)).value(), kMin);
    EXPECT_EQ((Money(kMin) - Money(5)).value(), kMin);
    EXPECT_EQ((Money(0) - Money(kMin)).value(), kMax);
    EXPECT_EQ((Money(100) - Money(30)).value(), 70);
    EXPECT_LT(Money(1), Money(2));
}

}  // namespace
}  // namespace eng
