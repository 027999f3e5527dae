/*
 * Converts numbers to display text and back, and does the arithmetic of Money, a whole amount in
 * 64 bits. Text is trimmed and must then be a number from end to end. The code never lets an
 * integer overflow: conversions and the Money operators stop at the nearest limit, while the try_
 * methods and the parsers refuse.
 */
#include "engine/base/format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/json.h"

namespace eng {
namespace {
// Only narrows the view, so the caller's text must outlive the result. Text made up of blanks
// becomes empty, which the parsers reject.
std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Inserts "," every three digits of an optionally signed digit run.
std::string group_thousands(std::string_view digits) {
    std::string out;
    std::size_t start = 0;
    if (!digits.empty() && digits[0] == '-') {
        out.push_back('-');
        start = 1;
    }
    std::size_t n = digits.size() - start;
    out.reserve(out.size() + n + n / 3);
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains. For "-1234567", n is 7, so
        // commas precede i = 1 and i = 4, giving "-1,234,567"; the i > 0 test keeps "123456" from
        // starting with one.
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[start + i]);
    }
    return out;
}
}  // namespace

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3, which is
// odd, so the result is -2. NaN and infinities come back unchanged.
double round_half_even(double value) {
    if (!std::isfinite(value)) return value;
    double lower = std::floor(value);
    double diff = value - lower;  // exact for doubles
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::int64_t round_half_even_to_int(double value) {
    if (std::isnan(value)) return 0;
    double r = round_half_even(value);
    // The largest int64 has no exact double and would round up to 2^63, so the test is >= against
    // 2^63 itself; casting that value would be undefined. Infinities end up at the limits here as
    // well.
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(r);
}

std::string format_n0(std::int64_t value) {
    // The longest value, the most negative one, takes 20 characters, so to_chars can't run out of
    // room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return group_thousands(std::string_view(buf, std::size_t(res.ptr - buf)));
}

std::string format_n0(double value) {
    if (!std::isfinite(value)) return "0";
    double r = round_half_even(value);
    if (r == 0) r = 0;  // no "-0"
    // The largest double has 309 digits before the point, so with a sign it still fits.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    return group_thousands(std::string_view(buf, std::size_t(res.ptr - buf)));
}

std::string plain_int(std::int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string plain_float(float value) { return float_text(value); }

// out is written only on success, so a caller can preset a default. A leading "+" is refused here,
// though Money::parse accepts one.
bool parse_int(std::string_view text, std::int64_t& out) {
    text = trim(text);
    std::int64_t v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool parse_float(std::string_view text, float& out) {
    text = trim(text);
    float v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    // from_chars reads "inf" and "nan" as valid floats, so they are turned away here, before out
    // is touched.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// Reads an optional sign, whole digits and an optional fraction, which must be digits but is
// dropped: "-12.99" gives -12 and ".5" gives 0. Malformed or overflowing text yields a default
// Money, with no separate sign of failure.
Money Money::parse(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view s) {
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return {};
    // Summed downwards, so the most negative amount has room too.
    std::int64_t v = 0;
    for (char c : whole) {
        // For "42" v runs 0, -4, -42 and is negated afterwards; for "-42" it stays as it is.
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_sub_overflow(v, c - '0', &v)) return {};
    }
    if (!negative) {
        // The most negative amount has no positive counterpart, so negating it would overflow.
        if (v == std::numeric_limits<std::int64_t>::min()) return {};
        v = -v;
    }
    return Money(v);
}

// On overflow it returns false and leaves the amount unchanged.
bool Money::try_add(Money other) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(value_, other.value_, &r)) return false;
    value_ = r;
    return true;
}

bool Money::try_sub(Money other) {
    std::int64_t r = 0;
    if (__builtin_sub_overflow(value_, other.value_, &r)) return false;
    value_ = r;
    return true;
}

// Saturates instead of wrapping. A sum overflows only when both amounts have the same sign, so the
// sign of other tells which limit was passed.
Money Money::operator+(Money other) const {
    Money r = *this;
    if (!r.try_add(other)) {
        return Money(other.value_ > 0 ? std::numeric_limits<std::int64_t>::max()
                                      : std::numeric_limits<std::int64_t>::min());
    }
    return r;
}

// Here the direction is reversed: subtracting a negative amount can only overflow upwards, so 0
// minus the most negative amount gives the maximum.
Money Money::operator-(Money other) const {
    Money r = *this;
    if (!r.try_sub(other)) {
        return Money(other.value_ < 0 ? std::numeric_limits<std::int64_t>::max()
                                      : std::numeric_limits<std::int64_t>::min());
    }
    return r;
}

}  // namespace eng
