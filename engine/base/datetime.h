#pragma once
// Calendar time. A DateTime is always an instant (milliseconds since 1970-01-01 00:00 UTC); its
// kind only chooses the clock its fields are read on: UTC, or the system time zone. to_local() and
// to_utc() therefore keep the instant, and comparisons and differences ignore the kind.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class DateTime {
public:
    enum class Kind { Utc, Local };

    constexpr DateTime() = default;  // 1970-01-01 00:00 UTC
    constexpr explicit DateTime(std::int64_t unix_ms, Kind kind = Kind::Utc)
        : ms_(unix_ms), kind_(kind) {}

    static DateTime now_utc();
    static DateTime now_local();
    // Out-of-range fields carry over like a calendar would (month 13 is January of the next
    // year, day 0 the last day of the previous month).
    static DateTime from_utc(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int millisecond = 0);

    std::int64_t unix_ms() const { return ms_; }
    Kind kind() const { return kind_; }
    DateTime to_local() const { return DateTime(ms_, Kind::Local); }
    DateTime to_utc() const { return DateTime(ms_, Kind::Utc); }

    // Fields on the value's own clock.
    struct Fields {
        int year, month, day;                     // month 1-12, day 1-31
        int hour, minute, second, millisecond;
        int day_of_week;                          // 0 = Sunday
        int day_of_year;                          // 1-366
    };
    Fields fields() const;
    int year() const { return fields().year; }
    int month() const { return fields().month; }
    int day() const { return fields().day; }
    int hour() const { return fields().hour; }
    int minute() const { return fields().minute; }
    int second() const { return fields().second; }
    int millisecond() const { return fields().millisecond; }
    int day_of_week() const { return fields().day_of_week; }
    int day_of_year() const { return fields().day_of_year; }
    // Minutes east of UTC for this instant on its clock (0 for UTC values).
    int utc_offset_minutes() const;

    // Exact durations: on a local clock a day across a daylight-saving change moves the hour.
    DateTime add_days(double days) const { return add_milliseconds(days * 86400000.0); }
    DateTime add_hours(double hours) const { return add_milliseconds(hours * 3600000.0); }
    DateTime add_minutes(double minutes) const { return add_milliseconds(minutes * 60000.0); }
    DateTime add_seconds(double seconds) const { return add_milliseconds(seconds * 1000.0); }
    DateTime add_milliseconds(double ms) const;
    // this - other, in seconds.
    double seconds_since(const DateTime& other) const { return double(ms_ - other.ms_) / 1000.0; }

    // Monday 00:00 of the ISO week this value falls in, on the value's clock (kind kept).
    DateTime start_of_week_monday() const;

    // "2026-12-27T12:09:00.000Z" for UTC; local values carry their offset ("...000+02:00").
    std::string iso_text() const;

    bool operator==(const DateTime& o) const { return ms_ == o.ms_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ms_ <=> o.ms_; }

private:
    std::int64_t ms_ = 0;
    Kind kind_ = Kind::Utc;
};

// Reads "YYYY-MM-DDTHH:MM:SS[.f...][Z|+hh:mm|-hh:mm]" into a UTC value. Text without a zone is
// read as UTC (the web time service answers in UTC). Fraction digits past milliseconds are
// dropped. False on anything else, leaving out untouched.
bool parse_iso(std::string_view text, DateTime& out);

}  // namespace eng
