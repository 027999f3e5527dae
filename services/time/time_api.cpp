/*
 * Fetches the time with retries and turns its text into an instant. start() launches the
 * GetRealDateTimeFromAPI routine, which asks the source picked by timeapi::time_source, waits for
 * the handler to fill answer_, and passes the body through TimeData::FromJson and ParseDateTime.
 * The first text that parses replaces _currentDateTime, the base to which GetCurrentDateTime adds
 * the running time. Handler and routine meet only in answer_, answered_ and request_, so the flag
 * has to be cleared before each request goes out.
 */
#include "services/time/time_api.h"

#include <regex>
#include <string>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/scene_rules.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

// A service answer is a few hundred bytes; a date and time a few dozen characters.
constexpr std::size_t kMaxAnswerBytes = 64 << 10;
constexpr std::size_t kMaxDateTimeChars = 128;

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Does no checking of its own: the caller passes positions that a regex has already matched as
// digits.
int digits(const std::string& s, std::size_t at, std::size_t count) {
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) v = v * 10 + (s[at + i] - '0');
    return v;
}

// The instant whose wall clock in the device's zone reads `wall` (a value read on a UTC clock).
eng::DateTime from_device_wall(const eng::DateTime& wall) {
    std::int64_t guess = wall.unix_ms();
    // Twice: the offset at the first guess may differ from the one at the answer (a zone change).
    for (int i = 0; i < 2; ++i) {
        // For a wall clock of 12:00 in a zone at +120 minutes, the first guess is 12:00 UTC and
        // the pass moves it to 10:00 UTC; the second pass reads the offset there and subtracts it
        // from the wall value again, not from the guess.
        const int off = eng::DateTime(guess, eng::DateTime::Kind::Local).utc_offset_minutes();
        guess = wall.unix_ms() - std::int64_t(off) * 60000;
    }
    return eng::DateTime(guess, eng::DateTime::Kind::Local);
}

}  // namespace

// Leaves out untouched whenever it returns false.
bool TimeData::FromJson(std::string_view body, TimeData& out) {
    eng::Json doc;
    if (!eng::parse_json(body, doc, {.max_bytes = kMaxAnswerBytes})) return false;
    if (!doc.is_object()) return false;
    auto it = doc.find("datetime");
    if (it == doc.end() || !it->is_string()) return false;
    out.datetime = it->get<std::string>();
    return true;
}

TimeAPI::TimeAPI()
    : API_URL(eng::Settings::instance().get_string(kUrlSetting)),
      _currentDateTime(eng::DateTime::now_local()) {}

void TimeAPI::awake() { eng::keep_first_instance(*this, Instance); }

void TimeAPI::start() { start_routine(GetRealDateTimeFromAPI()); }

eng::DateTime TimeAPI::GetCurrentDateTime() const {
    // Without a current world nothing is added and the stored time is returned as it stands.
    const double since_start = eng::World::has_current() ? eng::Time::real_time() : 0.0;
    return _currentDateTime.add_seconds(since_start);
}

std::optional<eng::DateTime> TimeAPI::ParseDateTime(std::string_view text) {
    if (text.size() > kMaxDateTimeChars) return std::nullopt;
    static const std::regex kDate("^\\d{4}-\\d{2}-\\d{2}");
    static const std::regex kTime("\\d{2}:\\d{2}:\\d{2}");
    static const std::regex kOffset("^(?:[.,]\\d+)?(?:([Zz])|([+-])(\\d{2}):?(\\d{2}))");
    const std::string s(text);
    std::smatch date, time;
    if (!std::regex_search(s, date, kDate) || !std::regex_search(s, time, kTime))
        return std::nullopt;

    // "{0} {1}": the date, one space, the time of day.
    const std::string joined = date.str() + " " + time.str();
    // The two patterns fix the layout, so the positions are constant: in "2024-05-01 14:34:56" the
    // month starts at 5, the day at 8, the hour at 11, the minute at 14 and the second at 17.
    const int year = digits(joined, 0, 4), month = digits(joined, 5, 2), day = digits(joined, 8, 2);
    const int hour = digits(joined, 11, 2), minute = digits(joined, 14, 2),
              second = digits(joined, 17, 2);
    // The month is tested before days_in_month runs, because that function uses it as a table
    // index.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    const eng::DateTime wall = eng::DateTime::from_utc(year, month, day, hour, minute, second);

    std::smatch offset;
    // Only the text right behind the seconds is searched, so the dashes of the date cannot be
    // taken for an offset.
    const std::string rest = time.suffix().str();
    if (!std::regex_search(rest, offset, kOffset) || offset[1].matched) {
        // "Z", or no offset at all: the time is UTC, or the device's own wall clock.
        if (!offset.empty() && offset[1].matched) return wall.to_local();
        return from_device_wall(wall);
    }
    const int off_hours = std::stoi(offset[3].str()), off_minutes = std::stoi(offset[4].str());
    if (off_hours > 23 || off_minutes > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-05:30" gives -330. With "+02:00", 14:34:56
    // becomes 12:34:56 UTC, since the eastward minutes are subtracted.
    const int east = (off_hours * 60 + off_minutes) * (offset[2].str() == "-" ? -1 : 1);
    return eng::DateTime(wall.unix_ms() - std::int64_t(east) * 60000, eng::DateTime::Kind::Local);
}

eng::Routine TimeAPI::GetRealDateTimeFromAPI() {
    int attempt = 0;
    for (;;) {
        eng::log::info("Attempting to get real datetime...");
        answered_ = false;
        const unsigned id = ++request_;
        eng::Ref<TimeAPI> self(this);
        timeapi::time_source(API_URL).get(API_URL, [self, id](const timeapi::TimeAnswer& a) {
            TimeAPI* t = self.get();
            // An answer is dropped when the component is gone or a newer request has been numbered
            // since.
            if (!t || t->request_ != id) return;
            t->answer_ = a;
            t->answered_ = true;
        });
        co_await eng::wait_until([this] { return answered_; });

        std::string error = answer_.error;
        if (answer_.ok) {
            TimeData data;
            std::optional<eng::DateTime> parsed;
            if (TimeData::FromJson(answer_.body, data)) parsed = ParseDateTime(data.datetime);
            if (parsed) {
                _currentDateTime = *parsed;
                IsTimeLodaed = true;
                eng::log::info("Success.");
                co_return;
            }
            // An answer without a usable time counts as a failed attempt.
            error = "the answer holds no date and time";
        }
        eng::log::warning("Time API failed (attempt " + std::to_string(attempt + 1) +
                          "): " + error);
        // The pause follows the last failure too, so the final error is logged one wait after it.
        co_await eng::wait_seconds(kRetrySeconds);
        ++attempt;
        if (attempt >= kRetryLimit) {
            eng::log::error("All attempts to get real datetime failed.");
            co_return;
        }
    }
}
