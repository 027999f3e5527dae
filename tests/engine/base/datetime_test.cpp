/*
 * Checks a date type that holds an instant as milliseconds since 1970 plus a kind, UTC or local,
 * that decides how its fields and text are read. The tests go from fields to instants and back,
 * through calendar arithmetic, strict ISO parsing and the start of the week. Comparisons look at
 * the instant alone. Tests that depend on local clock fields run in a fixture that sets the
 * process's time zone and restores it afterwards.
 */
#include "engine/base/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace eng {
namespace {

// Shortens the tables below, which compare instants as plain numbers. Omitted time fields are
// zero, so a bare date means midnight UTC.
std::int64_t utc_ms(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::from_utc(y, mo, d, h, mi, s, ms).unix_ms();
}

TEST(DateTime, FieldsAndIsoText) {
    DateTime t = DateTime::from_utc(2026, 12, 27, 12, 9, 5, 42);
    DateTime::Fields f = t.fields();
    EXPECT_EQ(f.year, 2026);
    EXPECT_EQ(f.month, 12);
    EXPECT_EQ(f.day, 27);
    EXPECT_EQ(f.hour, 12);
    EXPECT_EQ(f.minute, 9);
    EXPECT_EQ(f.second, 5);
    EXPECT_EQ(f.millisecond, 42);
    // Counted from 1: in a 365-day year, 27 December lies four days before the end.
    EXPECT_EQ(f.day_of_year, 361);
    EXPECT_EQ(t.iso_text(), "2026-12-27T12:09:05.042Z");
    EXPECT_EQ(DateTime().iso_text(), "1970-01-01T00:00:00.000Z");
    // Instants before 1970 must round down and not towards zero, or the second would come out as 0
    // with a negative millisecond.
    EXPECT_EQ(DateTime(-1).iso_text(), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(utc_ms(2001, 9, 9, 1, 46, 40), 1000000000000LL);
}

TEST(DateTime, DayOfWeekAndDayOfYear) {
    struct Case {
        int y, m, d, dow, doy;
    };
    // Weekdays run from 0 for Sunday, so 4 is Thursday. The years 1900 and 2100 are not leap years
    // though divisible by 4, which puts 1 March on day 60.
    const Case cases[] = {
        {1970, 1, 1, 4, 1},    {1969, 12, 31, 3, 365}, {2000, 1, 1, 6, 1},
        {2024, 2, 29, 4, 60},  {2024, 12, 31, 2, 366}, {2023, 12, 31, 0, 365},
        {2026, 12, 27, 0, 361}, {1900, 3, 1, 4, 60},   {2100, 3, 1, 1, 60},
    };
    for (const Case& c : cases) {
        // Uses the last millisecond of the day, where rounding up would show as the next day.
        DateTime t = DateTime::from_utc(c.y, c.m, c.d, 23, 59, 59, 999);
        EXPECT_EQ(t.day_of_week(), c.dow) << c.y << '-' << c.m << '-' << c.d;
        EXPECT_EQ(t.day_of_year(), c.doy) << c.y << '-' << c.m << '-' << c.d;
    }
}

TEST(DateTime, AddDaysCrossesMonthsYearsAndLeapDays) {
    // The fields starting with `e` hold the expected date.
    struct Case {
        int y, m, d;
        double days;
        int ey, em, ed;
    };
    // In the last row, 29 days from 31 January 2024 reach 29 February, so 30 reach 1 March.
    const Case cases[] = {
        {2024, 2, 28, 1, 2024, 2, 29},   {2024, 2, 29, 1, 2024, 3, 1},
        {2023, 2, 28, 1, 2023, 3, 1},    {2000, 2, 28, 1, 2000, 2, 29},
        {1900, 2, 28, 1, 1900, 3, 1},    {2026, 12, 31, 1, 2027, 1, 1},
        {2024, 3, 1, -1, 2024, 2, 29},   {2027, 1, 1, -1, 2026, 12, 31},
        {2024, 1, 1, 366, 2025, 1, 1},   {1970, 1, 1, -1, 1969, 12, 31},
        {2024, 1, 31, 30, 2024, 3, 1},
    };
    for (const Case& c : cases) {
        // The 6:30 time must survive, since adding days moves the date and not the clock time.
        DateTime t = DateTime::from_utc(c.y, c.m, c.d, 6, 30).add_days(c.days);
        EXPECT_EQ(t.year(), c.ey);
        EXPECT_EQ(t.month(), c.em);
        EXPECT_EQ(t.day(), c.ed);
        EXPECT_EQ(t.hour(), 6);
        EXPECT_EQ(t.minute(), 30);
    }
    DateTime t = DateTime::from_utc(2026, 12, 31, 23, 59, 59, 500);
    EXPECT_EQ(t.add_milliseconds(500).iso_text(), "2027-01-01T00:00:00.000Z");
    EXPECT_EQ(t.add_seconds(1).iso_text(), "2027-01-01T00:00:00.500Z");
    EXPECT_EQ(t.add_minutes(-60).iso_text(), "2026-12-31T22:59:59.500Z");
    EXPECT_EQ(t.add_hours(1.5).iso_text(), "2027-01-01T01:29:59.500Z");
    EXPECT_EQ(t.add_days(0.5).iso_text(), "2027-01-01T11:59:59.500Z");
    EXPECT_DOUBLE_EQ(t.add_hours(2).seconds_since(t), 7200.0);
    // The result is this instant minus the argument, so a later argument gives a negative number.
    EXPECT_DOUBLE_EQ(t.seconds_since(t.add_milliseconds(1500)), -1.5);
}

// Fields outside their range carry into the next larger one. Month 0 is December of the year
// before, month -11 is eleven further back, and day 0 is the last day of the previous month.
TEST(DateTime, FromUtcCarriesOutOfRangeFields) {
    EXPECT_EQ(utc_ms(2026, 13, 1), utc_ms(2027, 1, 1));
    EXPECT_EQ(utc_ms(2026, 0, 1), utc_ms(2025, 12, 1));
    EXPECT_EQ(utc_ms(2024, 3, 0), utc_ms(2024, 2, 29));
    EXPECT_EQ(utc_ms(2026, 1, 1, 25), utc_ms(2026, 1, 2, 1));
    EXPECT_EQ(utc_ms(2026, 1, 1, 0, -1), utc_ms(2025, 12, 31, 23, 59));
    EXPECT_EQ(utc_ms(2026, -11, 1), utc_ms(2025, 1, 1));
    // Absurd values stay defined instead of overflowing.
    DateTime far = DateTime::from_utc(2147483647, 2147483647, 2147483647, 2147483647, 2147483647,
                                      2147483647, 2147483647);
    // The exact date does not matter. The inputs must not overflow into a small or negative year.
    EXPECT_GT(far.year(), 9999);
}

TEST(DateTime, ParseIso) {
    struct Case {
        const char* text;
        // No value means that the text must be rejected.
        std::optional<std::int64_t> ms;
    };
    const std::int64_t base = utc_ms(2026, 12, 27, 12, 9, 0);
    // Fractions are cut to milliseconds and not rounded, so .9999999 gives 999, and .05 means 50
    // ms. An offset is subtracted to reach UTC: 14:09 at +02:00 is 12:09. Times without a suffix
    // are read as UTC.
    const Case cases[] = {
        {"2026-12-27T12:09:00", base},
        {"2026-12-27T12:09:00Z", base},
        {"2026-12-27T12:09:00.1234567", base + 123},
        {"2026-12-27T12:09:00.5Z", base + 500},
        {"2026-12-27T12:09:00.05", base + 50},
        {"2026-12-27T12:09:00.9999999Z", base + 999},
        {"2026-12-27T12:09:00.123456789", base + 123},
        {"2026-12-27T14:09:00+02:00", base},
        {"2026-12-27T06:39:00.250-05:30", base + 250},
        {"2026-12-27T00:30:00+01:00", utc_ms(2026, 12, 26, 23, 30)},
        {"2024-02-29T23:59:59Z", utc_ms(2024, 2, 29, 23, 59, 59)},
        {"1969-12-31T23:59:59.999Z", -1},
        {"", std::nullopt},
        {"2026-12-27", std::nullopt},
        {"2026-12-27T12:09", std::nullopt},
        {"2026-13-01T00:00:00", std::nullopt},
        {"2026-00-01T00:00:00", std::nullopt},
        {"2026-02-29T00:00:00", std::nullopt},
        {"2026-04-31T00:00:00", std::nullopt},
        {"2026-12-00T00:00:00", std::nullopt},
        {"2026-12-27T24:00:00", std::nullopt},
        {"2026-12-27T12:60:00", std::nullopt},
        {"2026-12-27T12:09:60", std::nullopt},
        {"2026-12-27 12:09:00", std::nullopt},
        {"2026-12-27t12:09:00", std::nullopt},
        {"2026-1-27T12:09:00", std::nullopt},
        {"26-12-27T12:09:00", std::nullopt},
        {"2026-12-27T12:09:00.", std::nullopt},
        {"2026-12-27T12:09:00.12a", std::nullopt},
        {"2026-12-27T12:09:00Zjunk", std::nullopt},
        {"2026-12-27T12:09:00 ", std::nullopt},
        {"2026-12-27T12:09:00+0200", std::nullopt},
        {"2026-12-27T12:09:00+02", std::nullopt},
        {"2026-12-27T12:09:00+24:00", std::nullopt},
        {"2026-12-27T12:09:00+02:60", std::nullopt},
        {"{\"dateTime\":\"2026-12-27T12:09:00\"}", std::nullopt},
        {"-026-12-27T12:09:00", std::nullopt},
    };
    for (const Case& c : cases) {
        // 777 is a marker value: a rejected text must leave the output as it was.
        DateTime out(777);
        bool ok = parse_iso(c.text, out);
        EXPECT_EQ(ok, c.ms.has_value()) << c.text;
        EXPECT_EQ(out.unix_ms(), c.ms.value_or(777)) << c.text;
        if (ok) {
            // The kind is UTC even when the text carried an offset, which has already been worked
            // into the instant.
            EXPECT_EQ(out.kind(), DateTime::Kind::Utc) << c.text;
        }
    }
    // A text cut anywhere never reads past its end.
    std::string full = "2026-12-27T12:09:00.123+02:00";
    for (std::size_t n = 0; n < full.size(); ++n) {
        DateTime out;
        // The view ends inside a longer string, so the parser has to respect the length and cannot
        // rely on a terminator.
        bool ok = parse_iso(std::string_view(full.data(), n), out);
        // At 19 characters the seconds are complete, and 21 to 23 add one to three fraction
        // digits. Length 20 ends on the bare dot, and 24 to 28 cut the offset short.
        EXPECT_EQ(ok, n == 19 || n == 21 || n == 22 || n == 23) << n;
    }
}

TEST(DateTime, IsoTextParsesBack) {
    // Covers the epoch, an instant before it, a leap day and the year 1, whose text needs leading
    // zeros because the parser wants four digits.
    for (std::int64_t ms : {std::int64_t(0), std::int64_t(-1), std::int64_t(1798373340123),
                            utc_ms(2024, 2, 29, 23, 59, 59, 999), utc_ms(1, 1, 1)}) {
        DateTime t(ms);
        DateTime back;
        ASSERT_TRUE(parse_iso(t.iso_text(), back)) << t.iso_text();
        EXPECT_EQ(back.unix_ms(), ms);
    }
}

TEST(DateTime, StartOfWeekIsMondayMidnight) {
    struct Case {
        std::int64_t at, monday;
    };
    // Sunday closes the week, so Sunday 27 December goes back six days to the 21st, while a Monday
    // stays on its own date.
    const Case cases[] = {
        {utc_ms(2026, 12, 27, 12, 9), utc_ms(2026, 12, 21)},  // Sunday
        {utc_ms(2026, 12, 21), utc_ms(2026, 12, 21)},         // Monday 00:00 itself
        {utc_ms(2026, 12, 20, 23, 59, 59, 999), utc_ms(2026, 12, 14)},
        {utc_ms(2026, 12, 28, 0, 0, 0, 1), utc_ms(2026, 12, 28)},
        {utc_ms(2027, 1, 1, 8), utc_ms(2026, 12, 28)},        // across the year
        {0, utc_ms(1969, 12, 29)},                            // Thursday before the epoch's Monday
    };
    for (const Case& c : cases) {
        DateTime start = DateTime(c.at).start_of_week_monday();
        // Compared as text so that a failure shows dates instead of millisecond counts.
        EXPECT_EQ(start.iso_text(), DateTime(c.monday).iso_text()) << DateTime(c.at).iso_text();
    }
}

// Converting to local changes the kind and the displayed fields but not the instant, so equality,
// order and differences are unaffected.
TEST(DateTime, ComparisonsIgnoreKind) {
    DateTime u = DateTime::from_utc(2026, 6, 1, 12);
    DateTime l = u.to_local();
    EXPECT_EQ(l.kind(), DateTime::Kind::Local);
    EXPECT_EQ(u, l);
    EXPECT_EQ(l.to_utc().kind(), DateTime::Kind::Utc);
    EXPECT_LT(u, l.add_milliseconds(1));
    EXPECT_DOUBLE_EQ(l.seconds_since(u), 0.0);

    DateTime now = DateTime::now_utc();
    EXPECT_GT(now.year(), 2020);
    // The two clock readings happen a moment apart, hence the tolerance. A zone offset added to
    // the instant itself would show up as a far larger gap.
    EXPECT_LT(std::abs(DateTime::now_local().seconds_since(now)), 5.0);
}

// Local clocks under a fixed POSIX zone (Central Europe: +1, +2 from the last Sunday of March to
// the last Sunday of October), so the results do not depend on the machine.
class LocalDateTime : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before `setenv` replaces it. The optional keeps an unset variable apart from one
        // set to an empty string.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library read the variable again. `TearDown` needs the same call after
        // restoring it.
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    std::optional<std::string> saved_;
};

TEST_F(LocalDateTime, FieldsFollowTheSystemZone) {
    DateTime winter = DateTime::from_utc(2026, 12, 27, 12, 9).to_local();
    EXPECT_EQ(winter.hour(), 13);
    EXPECT_EQ(winter.utc_offset_minutes(), 60);
    EXPECT_EQ(winter.iso_text(), "2026-12-27T13:09:00.000+01:00");

    // At +02:00, 23:30 UTC is 01:30 on the next day, so the day and the weekday change along with
    // the hour.
    DateTime summer = DateTime::from_utc(2026, 7, 1, 23, 30).to_local();
    EXPECT_EQ(summer.day(), 2);
    EXPECT_EQ(summer.hour(), 1);
    EXPECT_EQ(summer.day_of_week(), 4);  // Thursday locally, Wednesday in UTC
    EXPECT_EQ(summer.iso_text(), "2026-07-02T01:30:00.000+02:00");
    EXPECT_EQ(summer.to_utc().iso_text(), "2026-07-01T23:30:00.000Z");

    DateTime back;
    ASSERT_TRUE(parse_iso(summer.iso_text(), back));
    // `back` is UTC and `summer` is local, and they are equal because the kind is ignored.
    EXPECT_EQ(back, summer);
}

TEST_F(LocalDateTime, WeekStartsAtLocalMidnight) {
    // Monday 00:30 local is still Sunday in UTC.
    DateTime early = DateTime::from_utc(2026, 12, 27, 23, 30).to_local();
    // Local midnight on Monday the 28th at +1 is 23:00 UTC on the 27th. Taking the weekday from
    // UTC would land a week earlier.
    EXPECT_EQ(early.start_of_week_monday().to_utc().iso_text(), "2026-12-27T23:00:00.000Z");
    EXPECT_EQ(early.start_of_week_monday().kind(), DateTime::Kind::Local);

    // Summer time began on Sunday 29 March 2026: that week's Monday was still at +1.
    DateTime sunday_night = DateTime::from_utc(2026, 3, 29, 21, 30).to_local();
    // Monday 23 March began at +1, which is 23:00 UTC on the 22nd. Going back in 24-hour days from
    // Sunday's midnight would work here, but using the +2 offset in force on Sunday night would be
    // an hour off.
    EXPECT_EQ(sunday_night.start_of_week_monday().to_utc().iso_text(),
              "2026-03-22T23:00:00.000Z");
    DateTime wednesday = DateTime::from_utc(2026, 4, 1, 12).to_local();
    // By Monday 30 March the offset is +2, so the same local midnight is 22:00 UTC.
    EXPECT_EQ(wednesday.start_of_week_monday().to_utc().iso_text(), "2026-03-29T22:00:00.000Z");
}

}  // namespace
}  // namespace eng
