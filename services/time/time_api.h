#pragma once
// The network time: asks the web time service for the current date and time once at start (up to
// 8 tries, 1 s of game time apart) and then answers with that time plus the real seconds the
// application has run, so the weekly campaign does not hang on the device clock. One utility lives
// in the main menu and is kept across scene loads; everyone reaches it through Instance.
//
// The answer's offset from UTC is honoured: the parsed time is the same instant on the device's
// clock, so the campaign's moments hold when the service places the player in another zone.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/datetime.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "services/time/time_source.h"

// The service's JSON answer; only "datetime" is read ("2024-05-01T14:34:56.5+02:00").
struct TimeData {
    std::string datetime;

    // False for a body that is not a JSON object with a text member "datetime".
    static bool FromJson(std::string_view body, TimeData& out);
};

class TimeAPI : public eng::Component {
public:
    static inline eng::Ref<TimeAPI> Instance;
    static inline eng::StaticReset launch_values{Instance};

    static constexpr std::string_view kUrlSetting = "services.time_url";
    static constexpr int kRetryLimit = 8;
    static constexpr float kRetrySeconds = 1.0f;  // game time: a stopped game holds the retries

    // Empty: the game-services core answers in-process.
    std::string API_URL;
    // True once an answer has been parsed; never set back.
    bool IsTimeLodaed = false;
    // The parsed answer (on the device's clock); until then the device's time at construction.
    eng::DateTime _currentDateTime;

    TimeAPI();

    // _currentDateTime plus the real seconds since the application started.
    eng::DateTime GetCurrentDateTime() const;

    // The retrying request; started once, before the first frame.
    eng::Routine GetRealDateTimeFromAPI();

    // The date at the start of the text and its first time of day (fractions dropped), at the
    // offset that follows the time ("Z" or +hh:mm / -hh:mm; none: the device's zone). Nothing for
    // a text without a valid date or time.
    static std::optional<eng::DateTime> ParseDateTime(std::string_view text);

    void awake() override;  // the first utility is kept; a later one removes itself
    void start() override;

private:
    // The answer of the request in flight; requests are numbered so a late answer is not taken
    // for a later request's.
    timeapi::TimeAnswer answer_;
    bool answered_ = false;
    unsigned request_ = 0;
};
