/*
 * Converts between millisecond instants and calendar fields, and reads and writes ISO 8601 text.
 * Fields come from shifting the instant to the value's own clock, splitting it into whole days and
 * a time of day, and turning the day number into a date. Division rounds down throughout that
 * path, which keeps instants before 1970 correct. The system time zone is consulted only for local
 * values.
 */
#include "engine/base/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {
constexpr std::int64_t kMsPerDay = 86400000;

// Rounds toward minus infinity where C++ division rounds toward zero: -1 / 1000 gives -1, not 0. b
// must not be zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t floor_mod(std::int64_t a, std::int64_t b) { return a - floor_div(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12), and back.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls last. For 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    std::int64_t era = floor_div(y, 400);
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of days_from_civil. Day 0 becomes 719468, which gives era 4, doe 135080, yoe 369, doy
// 306 and mp 10, and so 1970-01-01. January and February add one back to the year.
void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    std::int64_t era = floor_div(z, 146097);
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; parse_iso checks the month before calling.
int days_in_month(std::int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Seconds east of UTC of the system time zone at an instant.
std::int64_t local_offset_seconds(std::int64_t unix_ms) {
    std::time_t t = std::time_t(floor_div(unix_ms, 1000));
    std::tm tm{};
    // If the C library cannot convert the time, the value is read as UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Milliseconds on the value's own clock (the instant shifted by the local offset if local).
std::int64_t wall_ms(std::int64_t unix_ms, DateTime::Kind kind) {
    if (kind == DateTime::Kind::Utc) return unix_ms;
    std::int64_t w = 0;
    // Near the ends of the int64 range the shift could overflow; the unshifted value is used then.
    if (__builtin_add_overflow(unix_ms, local_offset_seconds(unix_ms) * 1000, &w)) return unix_ms;
    return w;
}

std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

DateTime DateTime::now_utc() { return DateTime(now_ms(), Kind::Utc); }
DateTime DateTime::now_local() { return DateTime(now_ms(), Kind::Local); }

DateTime DateTime::from_utc(int year, int month, int day, int hour, int minute, int second,
                            int millisecond) {
    // Month carries into the year; the rest are plain offsets from the first of the month.
    std::int64_t m0 = std::int64_t(month) - 1;
    // Month 13 gives m0 = 12, so January of the next year; month 0 gives m0 = -1, so December of
    // the year before.
    std::int64_t y = std::int64_t(year) + floor_div(m0, 12);
    int m = int(floor_mod(m0, 12)) + 1;
    // With the year bounded, the other fields cannot overflow the sum: even the largest int of
    // days is only about 1.9e17 ms.
    if (y > 1000000) y = 1000000;  // keeps the millisecond count far inside int64
    if (y < -1000000) y = -1000000;
    std::int64_t days = days_from_civil(y, m, 1) + (std::int64_t(day) - 1);
    std::int64_t ms = days * kMsPerDay + std::int64_t(hour) * 3600000 +
                      std::int64_t(minute) * 60000 + std::int64_t(second) * 1000 + millisecond;
    return DateTime(ms, Kind::Utc);
}

DateTime::Fields DateTime::fields() const {
    std::int64_t w = wall_ms(ms_, kind_);
    std::int64_t days = floor_div(w, kMsPerDay);
    // Never negative, because days is rounded down. One millisecond before 1970 is day -1 with
    // 86399999 ms, which reads as 31 December 1969, 23:59:59.999.
    std::int64_t in_day = w - days * kMsPerDay;
    Fields f{};
    civil_from_days(days, f.year, f.month, f.day);
    f.hour = int(in_day / 3600000);
    f.minute = int(in_day / 60000 % 60);
    f.second = int(in_day / 1000 % 60);
    f.millisecond = int(in_day % 1000);
    f.day_of_week = int(floor_mod(days + 4, 7));  // 1970-01-01 was a Thursday
    f.day_of_year = int(days - days_from_civil(f.year, 1, 1)) + 1;
    return f;
}

int DateTime::utc_offset_minutes() const {
    return kind_ == Kind::Local ? int(local_offset_seconds(ms_) / 60) : 0;
}

DateTime DateTime::add_milliseconds(double ms) const {
    if (std::isnan(ms)) return *this;
    double r = std::round(ms);
    // Below the int64 maximum of about 9.22e18, so the cast of r is always defined. The addition
    // can still overflow and then stops at the end of the range in the direction of r. NaN leaves
    // the value unchanged.
    constexpr double kLimit = 9.0e18;
    if (r > kLimit) r = kLimit;
    if (r < -kLimit) r = -kLimit;
    std::int64_t sum = 0;
    if (__builtin_add_overflow(ms_, std::int64_t(r), &sum)) sum = r > 0 ? INT64_MAX : INT64_MIN;
    return DateTime(sum, kind_);
}

DateTime DateTime::start_of_week_monday() const {
    Fields f = fields();
    // Sunday is 0 and maps to 6, Monday is 1 and maps to 0. From Sunday 2026-12-27 this goes back
    // to Monday 2026-12-21.
    int back = (f.day_of_week + 6) % 7;  // days since Monday
    std::int64_t monday = days_from_civil(f.year, f.month, f.day) - back;
    if (kind_ == Kind::Utc) return DateTime(monday * kMsPerDay, Kind::Utc);
    // Local midnight: let the C library find the instant (it knows the daylight-saving rules).
    int y = 0, m = 0, d = 0;
    civil_from_days(monday, y, m, d);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    // -1 makes mktime decide whether daylight saving applies on that Monday, which may differ from
    // the current day.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1)) {
        // Fall back to the offset at this instant.
        return DateTime(monday * kMsPerDay - local_offset_seconds(ms_) * 1000, Kind::Local);
    }
    return DateTime(std::int64_t(t) * 1000, Kind::Local);
}

std::string DateTime::iso_text() const {
    Fields f = fields();
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", f.year, f.month,
                          f.day, f.hour, f.minute, f.second, f.millisecond);
    std::string out(buf, std::size_t(n));
    if (kind_ == Kind::Utc) return out + "Z";
    int off = utc_offset_minutes();
    char sign = off < 0 ? '-' : '+';
    // The sign is printed separately, so hours and minutes must both be positive: -210 becomes
    // "-03:30".
    if (off < 0) off = -off;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, off / 60, off % 60);
    return out + buf;
}

bool parse_iso(std::string_view text, DateTime& out) {
    std::size_t pos = 0;
    // Needs exactly count digits. pos moves only on success.
    auto digits = [&](int count, int& value) {
        if (pos + std::size_t(count) > text.size()) return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            char c = text[pos + std::size_t(i)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos += std::size_t(count);
        return true;
    };
    auto literal = [&](char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };

    int y, mo, d, h, mi, s;
    if (!digits(4, y) || !literal('-') || !digits(2, mo) || !literal('-') || !digits(2, d) ||
        !literal('T') || !digits(2, h) || !literal(':') || !digits(2, mi) || !literal(':') ||
        !digits(2, s)) {
        return false;
    }
    // The month is tested first, since days_in_month needs a valid one. Hour 24 and second 60 are
    // refused.
    if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo) || h > 23 || mi > 59 || s > 59) {
        return false;
    }

    int ms = 0;
    if (literal('.')) {
        std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Only three digits count, the rest are skipped. ".1239" gives 123; ".5" gives 5,
            // which the padding below raises to 500.
            if (pos - start < 3) ms = ms * 10 + (text[pos] - '0');
            ++pos;
        }
        std::size_t count = pos - start;
        if (count == 0) return false;
        for (; count < 3; ++count) ms *= 10;
    }

    int offset_min = 0;
    if (pos < text.size()) {
        char c = text[pos];
        if (c == 'Z') {
            ++pos;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh, om;
            if (!digits(2, oh) || !literal(':') || !digits(2, om) || oh > 23 || om > 59) {
                return false;
            }
            offset_min = (oh * 60 + om) * (c == '-' ? -1 : 1);
        } else {
            return false;
        }
    }
    if (pos != text.size()) return false;

    DateTime t = DateTime::from_utc(y, mo, d, h, mi, s, ms);
    // The text shows local time, which is UTC plus the offset, so the offset is taken off:
    // 12:00+02:00 is 10:00 UTC. out is first written here, after every check has passed.
    out = DateTime(t.unix_ms() - std::int64_t(offset_min) * 60000, DateTime::Kind::Utc);
    return true;
}

}  // namespace eng
