#pragma once
// Number texts shared by every screen, and the wallet's cash amount. All texts are invariant:
// "." decimal point, "," thousands separator, whatever the system locale.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

// Ties go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN and infinities pass through.
double round_half_even(double value);
// As above, clamped to the int64 range; NaN reads as 0.
std::int64_t round_half_even_to_int(double value);

// "n0": thousands separated by ",", no decimals, "-" for negatives ("-1,234"). Fractions round
// half to even (2.5 -> "2"). NaN and infinities are written as "0".
std::string format_n0(std::int64_t value);
std::string format_n0(double value);
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string format_n0(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
        if (value > T(INT64_MAX)) value = T(INT64_MAX);
    }
    return format_n0(std::int64_t(value));
}

std::string plain_int(std::int64_t value);
// Shortest round-trip text (same as float_text).
std::string plain_float(float value);

// Strict readers: surrounding whitespace is trimmed, the rest must be one number with an optional
// leading '-' ('+' is refused). Out of range or anything else returns false and leaves out as is.
// parse_float takes exponents ("1e5") but no "inf" or "nan".
bool parse_int(std::string_view text, std::int64_t& out);
bool parse_float(std::string_view text, float& out);

// Whole-number cash amount. The wallet keeps it as plain digits under a text key and reads that
// text as a decimal number: surrounding whitespace, one leading sign and a fraction are taken, the
// fraction dropped ("1500.5" and "+1500" read 1500, "-2.9" reads -2). Anything else (garbage,
// "1,000", "1e5", a whole part past the 64-bit range) reads as 0.
class Money {
public:
    constexpr Money() = default;
    constexpr explicit Money(std::int64_t value) : value_(value) {}

    static Money parse(std::string_view text);
    std::string to_text() const { return plain_int(value_); }
    constexpr std::int64_t value() const { return value_; }

    // False on overflow, leaving the amount unchanged.
    bool try_add(Money other);
    bool try_sub(Money other);
    // Saturate at the int64 limits.
    Money operator+(Money other) const;
    Money operator-(Money other) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t value_ = 0;
};

}  // namespace eng
