/*
 * Brings up the online services when needed, then compares this game's version with the one the
 * remote configuration names. StartUp runs InitializeRemoteConfigAsync as a second routine and
 * follows it through init_, whose two end states are Done and Failed. Only after that does it
 * subscribe and fetch, and each completed fetch reaches checkForUpdate.
 */
#include "campaign/online/game_update.h"

#include "engine/backends/app.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "game/profile_keys.h"
#include "services/platform/remote_config.h"
#include "services/platform/services_core.h"
#include "services/time/time_api.h"

namespace {
// False as well when there is no TimeAPI instance, in which case start-up goes straight to the
// fetch.
bool network_time_loaded() {
    const TimeAPI* time = TimeAPI::Instance.get();
    return time && time->IsTimeLodaed;
}
}  // namespace

// subscription_ and init_ keep their defaults, so a clone runs its own start-up and never cancels
// the original's subscription.
GameUpdate::GameUpdate(const GameUpdate& other)
    : eng::Component(other),
      currentGameVersion(other.currentGameVersion),
      latestGameVersion(other.latestGameVersion),
      gameUpdatePanel(other.gameUpdatePanel) {}

void GameUpdate::start() { start_routine(StartUp()); }

eng::Routine GameUpdate::StartUp() {
    if (network_time_loaded()) {
        start_routine(InitializeRemoteConfigAsync());
        // Waits for either end state; waiting for Done alone would never finish after a failure.
        co_await eng::wait_until([this] { return init_ == Step::Done || init_ == Step::Failed; });
        if (init_ == Step::Failed) {
            eng::log::error("Online services did not start: no remote configuration asked");
            co_return;
        }
    }
    // Set before subscribing, because checkForUpdate compares against it as soon as a result
    // arrives.
    currentGameVersion = eng::version_text();

    eng::Ref<GameUpdate> self(this);
    auto& rc = platform::remote_config();
    // Keeps a second run of this routine from adding another handler for the same object.
    if (subscription_ == 0)
        subscription_ = rc.subscribe_fetch_completed([self](const platform::FetchResult& r) {
            if (GameUpdate* g = self.get()) g->checkForUpdate(r);
        });
    rc.fetch(eng::Json::object(), eng::Json::object());
}

eng::Routine GameUpdate::InitializeRemoteConfigAsync() {
    init_ = Step::Running;
    // The answers hold a handle, not this: a notice destroyed meanwhile is skipped.
    eng::Ref<GameUpdate> self(this);
    auto answer = [self](bool ok) {
        if (GameUpdate* g = self.get()) {
            g->answer_ = true;
            g->answer_ok_ = ok;
        }
    };
    platform::ServicesCore& core = platform::services_core();
    // Both core calls report through the same two flags, so answer_ is cleared before each call.
    // Left true from the first, it would end the second wait at once.
    answer_ = false;
    core.initialize(answer);
    co_await eng::wait_until([this] { return answer_; });
    if (!answer_ok_) {
        init_ = Step::Failed;
        co_return;
    }
    if (!platform::services_core().is_signed_in()) {
        answer_ = false;
        platform::services_core().sign_in_anonymously(answer);
        co_await eng::wait_until([this] { return answer_; });
        if (!answer_ok_) {
            init_ = Step::Failed;
            co_return;
        }
    }
    init_ = Step::Done;
}

// With "1.2" running, a configured "1.3" shows the notice and "1.2" hides it. A missing value
// reads as empty, which sorts before any version text.
void GameUpdate::checkForUpdate(const platform::FetchResult& response) {
    latestGameVersion = response.config.get_string(keys::remote::NewGameVersion, "");
    if (latestGameVersion == kNoVersion) return;
    eng::GameObject* notice = gameUpdatePanel.get();
    if (!notice) return;
    // Compared as texts, character by character; an empty version hides the notice.
    notice->set_active(currentGameVersion < latestGameVersion);
}

void GameUpdate::on_destroy() {
    if (subscription_ != 0) platform::remote_config().unsubscribe(subscription_);
    subscription_ = 0;
}
