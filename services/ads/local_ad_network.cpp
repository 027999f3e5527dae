/*
 * Answers ad and consent calls inside the game itself, from scripted or stored outcomes. A request
 * records its name, settles on a result and posts the callback to the ServiceQueue, so callers
 * hear back from a later pump and not from inside the call. One State object is shared by the
 * network, the ads and forms it hands out and the callbacks still waiting, which therefore work
 * even after the network object is replaced. Showing an ad or form builds a panel in the current
 * world, and the panel's answer travels back through the same queue. A single slot at the end of
 * the flow owns the installed network.
 */
#include "services/ads/local_ad_network.h"

#include <utility>

#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "game/profile.h"
#include "services/ads/ad_panels.h"
#include "services/platform/service_queue.h"

namespace platform {

// Error codes as the network reports them.
namespace {
constexpr int kInternalError = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNetworkError = 2;
constexpr int kNoFill = 3;
constexpr int kShowError = 4;
}  // namespace

// Held by shared_ptr in the network, its ads, its forms and its waiting callbacks. Script changes
// are therefore seen by ads that are already loaded, and calls made on those ads land in the same
// log.
struct LocalAdNetwork::State {
    // script
    LoadOutcome load = LoadOutcome::Ad;
    std::string load_error = "Internal error";
    int latency = 0;
    bool offline = false;
    std::optional<std::string> show_failure;
    UserAction user_action = UserAction::Player;
    ConsentAnswer consent_answer = ConsentAnswer::Player;
    // When empty, a consent update falls back to stored_consent_status().
    std::optional<ConsentStatus> scripted_consent;
    std::optional<AdValue> paid;
    // what it got
    std::vector<std::string> calls;
    std::vector<LoadCall> load_calls;
    bool main_thread = false;
    bool under_age = false;
    // consent
    ConsentStatus consent = ConsentStatus::Unknown;
    // Set by the first update that succeeds and not cleared afterwards;
    // is_consent_form_available() answers false until then.
    bool consent_updated = false;
};

namespace {

using State = LocalAdNetwork::State;

// fn runs `pumps` pumps after the next one.
void after_pumps(int pumps, std::function<void()> fn) {
    // Each level of the countdown costs one post. With pumps = 2 there are two posts that only
    // count down and a third that runs fn.
    if (pumps <= 0) {
        ServiceQueue::instance().post(std::move(fn));
        return;
    }
    ServiceQueue::instance().post(
        [pumps, fn = std::move(fn)]() mutable { after_pumps(pumps - 1, std::move(fn)); });
}

AdError network_error() { return {kNetworkError, "Network error"}; }

// The status the consent service gives this player when nothing is scripted.
ConsentStatus stored_consent_status() {
    if (!eng::Settings::instance().get_bool("ads.consent_required", false))
        return ConsentStatus::NotRequired;
    // The form stores 1 for consent and 2 for decline. Both count as obtained here, because the
    // status says that the player has answered, not what the answer was; 0 means not asked yet.
    return profile::get(keys::AdConsent) != 0 ? ConsentStatus::Obtained : ConsentStatus::Required;
}

// A one-time ad: shown_ and destroyed_ only ever go from false to true. It must be owned by a
// shared_ptr, since show(), fail() and finished() take handles to it from enable_shared_from_this.
class LocalRewardedAd : public RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
public:
    explicit LocalRewardedAd(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool can_show() const override {
        state_->calls.emplace_back("can_show");
        return !shown_ && !destroyed_;
    }

    void show(RewardHandler on_earned) override {
        state_->calls.emplace_back("show");
        if (destroyed_) return;  // a destroyed ad tells nothing
        if (shown_) {
            fail({kShowError, "The ad has already been shown."});
            return;
        }
        // Set before the checks below, so a showing that fails to open also uses up the ad and a
        // retry needs a newly loaded one.
        shown_ = true;
        if (state_->show_failure) {
            fail({kShowError, *state_->show_failure});
            return;
        }
        if (!eng::World::has_current()) {
            fail({kShowError, "There is no screen to show the ad on."});
            return;
        }
        // Kept only once the ad is sure to open; the failing paths above drop the handler without
        // calling it.
        on_earned_ = std::move(on_earned);

        HouseAdPanel& panel = HouseAdPanel::build(eng::World::current());
        panel_ = &panel.game_object();
        // The scripted action is read at show time, so it can still be changed after the ad has
        // loaded.
        switch (state_->user_action) {
            case LocalAdNetwork::UserAction::Player: panel.autoplay = HouseAdPanel::Auto::None; break;
            case LocalAdNetwork::UserAction::WatchToEnd: panel.autoplay = HouseAdPanel::Auto::WatchToEnd; break;
            case LocalAdNetwork::UserAction::Skip: panel.autoplay = HouseAdPanel::Auto::Skip; break;
        }
        std::weak_ptr<LocalRewardedAd> self = weak_from_this();
        // The panel keeps the ad alive while it is up; the ad reaches the panel by handle only.
        std::shared_ptr<LocalRewardedAd> keep = shared_from_this();
        panel.on_finished = [keep](bool earned) { keep->finished(earned); };
        panel.on_clicked = [self] {
            deliver(self, [](LocalRewardedAd& ad) {
                if (ad.on_clicked) ad.on_clicked();
            });
        };

        // Opened, impression and paid are posted in this order, after the panel exists. Each one
        // looks up its handler when it runs, so a handler set right after show() returns is still
        // found.
        deliver(self, [](LocalRewardedAd& ad) {
            if (ad.on_full_screen_content_opened) ad.on_full_screen_content_opened();
        });
        deliver(self, [](LocalRewardedAd& ad) {
            if (ad.on_impression_recorded) ad.on_impression_recorded();
        });
        if (state_->paid) {
            // The value is copied now; a later script_paid() does not change an event that is
            // already waiting.
            deliver(self, [value = *state_->paid](LocalRewardedAd& ad) {
                if (ad.on_paid) ad.on_paid(value);
            });
        }
    }

    void destroy() override {
        state_->calls.emplace_back("destroy");
        // Set first, because callbacks already in the queue test this flag when they run and then
        // stay silent.
        destroyed_ = true;
        on_earned_ = nullptr;
        if (eng::GameObject* panel = panel_.get()) {
            // Clearing the callback releases the panel's shared handle to this ad and keeps the
            // closing panel from reporting a finish.
            if (auto* p = panel->get_component<HouseAdPanel>()) p->on_finished = nullptr;
            if (eng::World::has_current()) eng::World::current().destroy(*panel);
        }
    }

private:
    // Posts fn with a weak handle, so a waiting event does not prolong the ad's life. Both
    // conditions are tested at delivery, not at posting: an event queued before destroy() is
    // dropped if it runs after it.
    template <class F>
    static void deliver(const std::weak_ptr<LocalRewardedAd>& self, F fn) {
        ServiceQueue::instance().post([self, fn = std::move(fn)] {
            std::shared_ptr<LocalRewardedAd> ad = self.lock();
            if (ad && !ad->destroyed_) fn(*ad);
        });
    }

    void fail(AdError error) {
        deliver(weak_from_this(), [error = std::move(error)](LocalRewardedAd& ad) {
            if (ad.on_full_screen_content_failed) ad.on_full_screen_content_failed(error);
        });
    }

    // The panel closed: the reward (when earned), then the close.
    void finished(bool earned) {
        if (destroyed_) return;
        std::weak_ptr<LocalRewardedAd> self = weak_from_this();
        if (earned) {
            deliver(self, [](LocalRewardedAd& ad) {
                // Moved out and cleared before the call, so the reward is given at most once and
                // the handler stays valid even if it destroys the ad while running.
                RewardHandler handler = std::move(ad.on_earned_);
                ad.on_earned_ = nullptr;
                if (handler) handler(AdReward{"Reward", 1});
            });
        }
        // Keeps the ad alive until its close is told, as the panel is gone by then.
        ServiceQueue::instance().post([ad = shared_from_this()] {
            if (!ad->destroyed_ && ad->on_full_screen_content_closed)
                ad->on_full_screen_content_closed();
        });
    }

    std::shared_ptr<State> state_;
    RewardHandler on_earned_;
    eng::Ref<eng::GameObject> panel_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// Unlike an ad, a form has no used-up state: each show() builds a new panel.
class LocalConsentForm : public ConsentForm {
public:
    explicit LocalConsentForm(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void show(Closed closed) override {
        state_->calls.emplace_back("show_consent_form");
        if (!eng::World::has_current()) {
            // Even this immediate failure goes through the queue, so the caller's handler does not
            // run inside show().
            ServiceQueue::instance().post([closed = std::move(closed)] {
                if (closed) closed(AdError{kShowError, "There is no screen to show the form on."});
            });
            return;
        }
        ConsentFormPanel& panel = ConsentFormPanel::build(eng::World::current());
        switch (state_->consent_answer) {
            case LocalAdNetwork::ConsentAnswer::Player: panel.autoplay = ConsentFormPanel::Auto::None; break;
            case LocalAdNetwork::ConsentAnswer::Consent: panel.autoplay = ConsentFormPanel::Auto::Consent; break;
            case LocalAdNetwork::ConsentAnswer::Decline: panel.autoplay = ConsentFormPanel::Auto::Decline; break;
        }
        // Captures the state and the handler but not the form, so the caller may release the form
        // while the panel is still up.
        panel.on_answered = [state = state_, closed = std::move(closed)](bool consent) {
            // Kept at once: the answer must outlive a crash right after it.
            profile::set(keys::AdConsent, consent ? 1 : 2);
            // Declining also gives Obtained. The status is updated before the handler is posted,
            // so the handler already reads the new one.
            state->consent = ConsentStatus::Obtained;
            ServiceQueue::instance().post([closed] {
                if (closed) closed(std::nullopt);
            });
        };
    }

private:
    std::shared_ptr<State> state_;
};

// The static lives inside the function so that it is built on first use, whatever the order in
// which other files' statics are initialized.
std::unique_ptr<AdNetwork>& installed_network() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}
// A launch starts on a fresh local network, made on first use.
const eng::StaticReset network_reset{[] { installed_network().reset(); }};

}  // namespace

LocalAdNetwork::LocalAdNetwork() : state_(std::make_shared<State>()) {}

void LocalAdNetwork::set_main_thread_delivery(bool on) {
    state_->calls.emplace_back("set_main_thread_delivery");
    // There is no other thread here: everything comes through the ServiceQueue either way.
    state_->main_thread = on;
}

void LocalAdNetwork::initialize(std::function<void()> done) {
    state_->calls.emplace_back("initialize");
    after_pumps(state_->latency, [done = std::move(done)] {
        if (done) done();
    });
}

// Offline wins over an empty unit id, which wins over the scripted outcome. For example, an empty
// id while offline reports the network error, not the invalid request.
void LocalAdNetwork::load_rewarded(const std::string& unit_id, const AdRequest& request,
                                   LoadDone done) {
    state_->calls.emplace_back("load_rewarded");
    // Recorded before the outcome is chosen, so failed loads are listed too.
    state_->load_calls.push_back({unit_id, request.keywords});
    // The outcome is the one scripted when asked.
    std::optional<AdError> error;
    if (state_->offline) {
        error = network_error();
    } else if (unit_id.empty()) {
        error = AdError{kInvalidRequest, "Invalid request: no ad unit id."};
    } else if (state_->load == LoadOutcome::Error) {
        error = AdError{kInternalError, state_->load_error};
    } else if (state_->load == LoadOutcome::NoFill) {
        error = AdError{kNoFill, "No fill."};
    }
    // Captures the state and the chosen error, never this, so the network may be replaced while
    // the load is waiting.
    after_pumps(state_->latency, [state = state_, error, done = std::move(done)] {
        if (!done) return;
        if (error) {
            done(nullptr, error);
        } else {
            done(std::make_shared<LocalRewardedAd>(state), std::nullopt);
        }
    });
}

void LocalAdNetwork::request_consent_info_update(const ConsentRequestParameters& params,
                                                 ErrorDone done) {
    state_->calls.emplace_back("request_consent_info_update");
    state_->under_age = params.tag_for_under_age_of_consent;
    // Being offline is fixed when the request is made, while the consent status below is worked
    // out at delivery. Going offline during the latency does not fail this request, but a status
    // scripted in that time is used.
    const bool offline = state_->offline;
    after_pumps(state_->latency, [state = state_, offline, done = std::move(done)] {
        if (offline) {
            if (done) done(network_error());
            return;
        }
        // Overwrites what a form answer left: with Required scripted, the next update reads
        // Required again even after the player has answered. A failed update leaves the previous
        // status alone.
        state->consent = state->scripted_consent ? *state->scripted_consent : stored_consent_status();
        state->consent_updated = true;
        if (done) done(std::nullopt);
    });
}

// Obtained passes as well as Required, so the player can reopen the form to change an earlier
// choice.
bool LocalAdNetwork::is_consent_form_available() const {
    state_->calls.emplace_back("is_consent_form_available");
    return state_->consent_updated && state_->consent != ConsentStatus::NotRequired &&
           state_->consent != ConsentStatus::Unknown;
}

// Not logged in calls(). Reads Unknown until an update succeeds or a form is answered.
ConsentStatus LocalAdNetwork::consent_status() const { return state_->consent; }

// Does not look at the consent status: a form loads whether or not one is needed, and only being
// offline makes it fail.
void LocalAdNetwork::load_consent_form(FormDone done) {
    state_->calls.emplace_back("load_consent_form");
    const bool offline = state_->offline;
    after_pumps(state_->latency, [state = state_, offline, done = std::move(done)] {
        if (!done) return;
        if (offline) {
            done(nullptr, network_error());
        } else {
            done(std::make_shared<LocalConsentForm>(state), std::nullopt);
        }
    });
}

// The text is used only with LoadOutcome::Error; NoFill has its own fixed message.
void LocalAdNetwork::script_load(LoadOutcome outcome, std::string error) {
    state_->load = outcome;
    state_->load_error = std::move(error);
}
void LocalAdNetwork::set_latency_pumps(int pumps) { state_->latency = pumps < 0 ? 0 : pumps; }
// Affects requests made from now on; those already waiting keep the result they started with.
void LocalAdNetwork::set_offline(bool offline) { state_->offline = offline; }
void LocalAdNetwork::script_show_failure(std::optional<std::string> error) {
    state_->show_failure = std::move(error);
}
void LocalAdNetwork::script_user_action(UserAction action) { state_->user_action = action; }
void LocalAdNetwork::script_consent_answer(ConsentAnswer answer) {
    state_->consent_answer = answer;
}
void LocalAdNetwork::script_consent_status(std::optional<ConsentStatus> status) {
    state_->scripted_consent = status;
}
void LocalAdNetwork::script_paid(std::optional<AdValue> value) { state_->paid = std::move(value); }

// A reference to the live log, which keeps growing as calls come in; copy it to compare before and
// after.
const std::vector<std::string>& LocalAdNetwork::calls() const { return state_->calls; }
const std::vector<LocalAdNetwork::LoadCall>& LocalAdNetwork::load_calls() const {
    return state_->load_calls;
}
bool LocalAdNetwork::main_thread_delivery() const { return state_->main_thread; }
bool LocalAdNetwork::last_under_age_tag() const { return state_->under_age; }

LocalAdNetwork& LocalAdNetwork::install() {
    auto network = std::make_unique<LocalAdNetwork>();
    // Taken before the move, which leaves network null. The reference holds until the next install
    // or reset of the slot.
    LocalAdNetwork& ref = *network;
    installed_network() = std::move(network);
    return ref;
}

AdNetwork& ad_network() {
    auto& network = installed_network();
    // Also covers a null network passed to install_ad_network(): the next caller simply gets a new
    // local one.
    if (!network) network = std::make_unique<LocalAdNetwork>();
    return *network;
}

void install_ad_network(std::unique_ptr<AdNetwork> network) {
    installed_network() = std::move(network);
}

}  // namespace platform
