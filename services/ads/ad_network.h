#pragma once
// The ad network's client, as the ad manager and the consent flow use it: rewarded ads loaded by
// unit id and shown full screen, with the reward and the ad's events, and the user-consent
// service with its form. Every result and event arrives through the ServiceQueue, on the main
// thread, never inside the call that asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// An error of a load, a showing or the consent service; text() is what the game logs.
struct AdError {
    int code = 0;
    std::string message;
    const std::string& text() const { return message; }
};

// What a showing earned the ad network (the paid event).
struct AdValue {
    std::int64_t value = 0;  // in millionths of the currency
    std::string currency_code;
};

// The reward the user earned by watching to the end.
struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

// One loaded rewarded ad. The owner sets the event handlers; they run for this ad only, until it
// is destroyed.
class RewardedAd {
public:
    using RewardHandler = std::function<void(const AdReward&)>;

    virtual ~RewardedAd() = default;
    // Loaded, not yet shown and not destroyed.
    virtual bool can_show() const = 0;
    // Shows the ad full screen; on_earned runs once the user has earned the reward.
    virtual void show(RewardHandler on_earned) = 0;
    // Releases the ad; no event of it runs afterwards (a panel still on screen goes too).
    virtual void destroy() = 0;

    std::function<void(const AdValue&)> on_paid;
    std::function<void()> on_impression_recorded;
    std::function<void()> on_clicked;
    std::function<void()> on_full_screen_content_opened;
    std::function<void()> on_full_screen_content_closed;
    std::function<void(const AdError&)> on_full_screen_content_failed;
};

// The consent statuses, by the numbers the consent service gives them.
enum class ConsentStatus : int { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentRequestParameters {
    bool tag_for_under_age_of_consent = false;
};

class ConsentForm {
public:
    using Closed = std::function<void(const std::optional<AdError>&)>;
    virtual ~ConsentForm() = default;
    // Shows the form; closed runs once the user has answered it (or it could not be shown).
    virtual void show(Closed closed) = 0;
};

class AdNetwork {
public:
    using LoadDone =
        std::function<void(std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error)>;
    using ErrorDone = std::function<void(const std::optional<AdError>& error)>;
    using FormDone =
        std::function<void(std::shared_ptr<ConsentForm> form, const std::optional<AdError>& error)>;

    virtual ~AdNetwork() = default;

    // Whether the ad events are delivered on the main thread (set before initialising).
    virtual void set_main_thread_delivery(bool on) = 0;
    virtual void initialize(std::function<void()> done) = 0;
    // Delivers either an ad or an error (an ad of null with no error is possible too).
    virtual void load_rewarded(const std::string& unit_id, const AdRequest& request,
                               LoadDone done) = 0;

    // --- consent ---
    virtual void request_consent_info_update(const ConsentRequestParameters& params,
                                             ErrorDone done) = 0;
    virtual bool is_consent_form_available() const = 0;
    virtual ConsentStatus consent_status() const = 0;
    virtual void load_consent_form(FormDone done) = 0;
};

// The installed client (a LocalAdNetwork until another is installed). Main thread only.
AdNetwork& ad_network();
void install_ad_network(std::unique_ptr<AdNetwork> network);

}  // namespace platform
