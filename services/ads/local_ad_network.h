#pragma once
// The game's own ad network: it serves house ads for the game itself. A rewarded ad shown is a
// full-screen panel drawn over the active scene (the game's art and a line of text, a countdown
// of a few seconds of real time, then a close button): closing it after the countdown earns the
// reward, skipping it before earns nothing. The consent form is a panel with a short text and two
// buttons; the choice is kept in the profile ("adConsent"), after which consent reads obtained.
// Whether the player needs to be asked at all is the setting "ads.consent_required".
//
// Tests script it: the outcome of loads (ad, error, no fill), a latency in pumps, offline, a
// showing that fails to open, what the user does with an ad or a form, the consent status; and
// read every call it got.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/ad_network.h"

namespace platform {

class LocalAdNetwork : public AdNetwork {
public:
    enum class LoadOutcome : std::uint8_t { Ad, Error, NoFill };
    // Player: the panel waits for the player's clicks (the game's own runs).
    enum class UserAction : std::uint8_t { Player, WatchToEnd, Skip };
    enum class ConsentAnswer : std::uint8_t { Player, Consent, Decline };

    LocalAdNetwork();

    void set_main_thread_delivery(bool on) override;
    void initialize(std::function<void()> done) override;
    void load_rewarded(const std::string& unit_id, const AdRequest& request,
                       LoadDone done) override;
    void request_consent_info_update(const ConsentRequestParameters& params,
                                     ErrorDone done) override;
    bool is_consent_form_available() const override;
    ConsentStatus consent_status() const override;
    void load_consent_form(FormDone done) override;

    // --- scripting ---
    void script_load(LoadOutcome outcome, std::string error = "Internal error");
    // Results come this many pumps after the next one (0: the next pump).
    void set_latency_pumps(int pumps);
    // Offline, loads and consent calls fail with a network error.
    void set_offline(bool offline);
    // Showings fail to open with this error (none: they open).
    void script_show_failure(std::optional<std::string> error);
    void script_user_action(UserAction action);
    void script_consent_answer(ConsentAnswer answer);
    // The status a consent update reports; none: from the setting and the stored choice.
    void script_consent_status(std::optional<ConsentStatus> status);
    // A paid event with this value when an ad opens (house ads earn nothing: none by default).
    void script_paid(std::optional<AdValue> value);

    // Every call, by name ("set_main_thread_delivery", "initialize", "load_rewarded",
    // "can_show", "show", "destroy", "request_consent_info_update", "is_consent_form_available",
    // "load_consent_form", "show_consent_form"), in order.
    const std::vector<std::string>& calls() const;
    struct LoadCall {
        std::string unit_id;
        std::vector<std::string> keywords;
    };
    const std::vector<LoadCall>& load_calls() const;
    bool main_thread_delivery() const;
    bool last_under_age_tag() const;

    // Installs a fresh client as ad_network() and returns it (tests).
    static LocalAdNetwork& install();

    struct State;  // shared with the ads, forms and panels it made

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
