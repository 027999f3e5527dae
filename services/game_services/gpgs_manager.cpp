/*
 * Runs sign-in, cloud save and cloud load as chains of calls to the installed game-services
 * client, whose answers arrive later. A save goes through SaveData, OnSaveOpened and
 * OnSaveCommitted; a load goes through LoadData, OnLoadOpened, OnLoadRead and ApplySnapshot, and a
 * sign-in result can start one. isSaving and isLoading hold each chain to one run at a time.
 * signIn_Btn_Active, set by the latest sign-in result, decides whether a save may start. The
 * profile's IsFirstLoad mark holds back saves from the mission-stats scene until a load has read
 * the cloud save.
 */
#include "services/game_services/gpgs_manager.h"

#include <string>
#include <vector>

#include "battle/scenery/object_deactivate_timer.h"
#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/statistics/statistics.h"
#include "campaign/store/store_manager.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "game/texts.h"
#include "services/snapshot/player_data.h"

namespace {

namespace msg = texts::cloud_save;

// Answers false when there is no current world, and tests that first because the scene name is
// read from it.
bool in_scene(int index) {
    return eng::World::has_current() &&
           eng::World::current().active_scene_name() == ids::scene::name(index);
}

}  // namespace

// ------------------------------------------------------------------------------- lifecycle

void GPGSManager::awake() {
    eng::World& w = eng::World::current();
    // The count takes in this object too, so a single match means it is alone.
    if (w.find_all_with_tag(game_object().tag()).size() > 1) {
        // The menu was entered again: the manager of the first visit carries on.
        w.destroy(game_object());
        // Leaving here keeps the duplicate from being marked to survive scene loads.
        return;
    }
    game_object().set_active(true);
    w.dont_destroy_on_load(game_object());
    // The present value is the fallback, so without the setting the member's default "MySaveFile"
    // stays.
    fileName = eng::Settings::instance().get_string("cloud_save_name", fileName);
}

void GPGSManager::start() {
    // The answer can come after this object is destroyed, so the callback holds a Ref and drops
    // the result when it gives null. The save and load callbacks below do the same.
    eng::Ref<GPGSManager> self(this);
    platform::game_services().authenticate([self](platform::SignInStatus status) {
        if (GPGSManager* m = self.get()) m->ProcessAuthentication(status);
    });
}

// The result is null without a current world or a tagged object, so callers check it before use.
eng::Ref<GPGSManager> GPGSManager::find() {
    if (!eng::World::has_current()) return nullptr;
    eng::GameObject* obj = eng::World::current().find_with_tag(ids::tag::kGpgsManager);
    return obj ? eng::Ref<GPGSManager>(obj->get_component<GPGSManager>()) : nullptr;
}

// -------------------------------------------------------------------------------- sign-in

void GPGSManager::ProcessAuthentication(platform::SignInStatus status) {
    // The flag is settled before the load below starts, because LoadData picks its start-up text
    // by it and OnLoadRead clears the first-run mark only while it is false.
    if (status != platform::SignInStatus::Success) {
        eng::log::info("Failed to Authenticate: " + std::string(platform::status_name(status)));
        signIn_Btn_Active = true;
    } else {
        eng::log::info("Successfully Authenticated: " + platform::game_services().user_name());
        signIn_Btn_Active = false;
    }
    // The first-run load is tried on every sign-in result until it has reached the service;
    // OnLoadRead clears "isFirstLoad" then.
    if (profile::get(keys::IsFirstLoad)) {
        // The panel starts out inactive and LoadData writes to its label, so it is shown first.
        // Without a live panel the load still runs.
        if (eng::GameObject* panel = startup_load_panel.get()) panel->set_active(true);
        LoadData();
    }
}

bool GPGSManager::SignedInByName() const {
    // After an anonymous first sign-in the flag is false but is_anonymous() is true, so this
    // answers false and SignIn goes on to ask the service.
    return !signIn_Btn_Active && !platform::game_services().is_anonymous();
}

void GPGSManager::SignIn() {
    if (SignedInByName()) {
        eng::log::info("Already signed in: " + platform::game_services().user_name());
        return;
    }
    eng::Ref<GPGSManager> self(this);
    // The answer takes the same path as the silent sign-in, so a manual sign-in can also start the
    // first-run load.
    platform::game_services().manually_authenticate([self](platform::SignInStatus status) {
        if (GPGSManager* m = self.get()) m->ProcessAuthentication(status);
    });
}

// ----------------------------------------------------------------------------------- save

void GPGSManager::SaveData() {
    // Looked up again for each save, since the manager outlives the scene and a panel from an
    // earlier visit is gone.
    if (in_scene(ids::scene::kLevels)) statistics = PanelOfThisScene();
    // In other scenes the panel is null and ShowOnPanel writes nothing, so the save runs without
    // messages.
    const eng::Ref<Statistics> panel = in_scene(ids::scene::kLevels) ? statistics : nullptr;

    if (signIn_Btn_Active) {
        eng::log::warning("User is not authenticated to Google Play Services");
        ShowOnPanel(panel, msg::kSignIn);
        return;
    }
    // A run whose profile could not be opened started from an empty one: uploading it would
    // replace the player's real progress.
    if (!eng::prefs().is_open()) {
        eng::log::warning("Cloud save skipped: the profile is not stored on this device");
        ShowOnPanel(panel, msg::kSaveUnsuccessful);
        return;
    }
    // Until the first-run load has reached the cloud save, a battle's automatic save would put
    // this device's profile over progress it has not seen.
    if (in_scene(ids::scene::kMissionStats) && profile::get(keys::IsFirstLoad)) {
        // The panel is null in this scene, so the log is the only trace. A save asked for in
        // another scene passes this check even before the first load.
        eng::log::warning("Cloud save skipped: the cloud save has not been loaded yet");
        return;
    }
    // A second save is turned away, not queued. The running one takes its snapshot when the open
    // is answered, so profile changes made before then are still in it; later ones need another
    // save.
    if (isSaving) {
        eng::log::warning("Already saving data");
        ShowOnPanel(panel, msg::kAlreadySaving);
        return;
    }
    // Set only after all the checks, so their early returns have nothing to undo.
    isSaving = true;
    // A save and a load can run at the same time, each under its own flag, so each keeps its own
    // panel for its callbacks.
    savePanel_ = panel;
    eng::Ref<GPGSManager> self(this);
    // The open has to come first because commit_update takes the metadata it returns.
    platform::game_services().open_with_automatic_conflict_resolution(
        fileName, platform::DataSource::ReadNetworkOnly,
        platform::ConflictResolutionStrategy::UseMostRecentlySaved,
        [self](platform::SavedGameRequestStatus status, const platform::SavedGameMetadata& game) {
            if (GPGSManager* m = self.get()) m->OnSaveOpened(status, game);
        });
}

void GPGSManager::OnSaveOpened(platform::SavedGameRequestStatus status,
                               const platform::SavedGameMetadata& game) {
    eng::log::info(platform::status_name(status));
    if (status != platform::SavedGameRequestStatus::Success) {
        eng::log::error("Error opening saved game");
        ShowOnPanel(savePanel_, msg::kSaveUnsuccessful);
        // No commit follows a failed open, so the flag is cleared here; left set, it would make
        // SaveData refuse each later save.
        isSaving = false;
        return;
    }
    ShowOnPanel(savePanel_, msg::kSaving);
    // The profile as it stands now, so a payment stored just before the save is in it.
    const std::string text = PlayerData().to_json();
    // The bytes are the JSON text alone, with no terminator or header; OnLoadRead turns them back
    // into a string the same way.
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    eng::Ref<GPGSManager> self(this);
    platform::game_services().commit_update(
        game, platform::SavedGameMetadataUpdate{std::string(kSaveDescription)}, std::move(bytes),
        [self](platform::SavedGameRequestStatus status, const platform::SavedGameMetadata&) {
            if (GPGSManager* m = self.get()) m->OnSaveCommitted(status);
        });
}

void GPGSManager::OnSaveCommitted(platform::SavedGameRequestStatus status) {
    // Cleared whatever the status, so a failed commit can be tried again.
    isSaving = false;
    const bool ok = status == platform::SavedGameRequestStatus::Success;
    ShowOnPanel(savePanel_, ok ? msg::kSavedSuccessfully : msg::kSaveUnsuccessful);
    // A commit that went through is no error.
    eng::log::write(ok ? eng::log::Level::Info : eng::log::Level::Error,
                    "commitStatus :" + std::string(platform::status_name(status)));
}

// ----------------------------------------------------------------------------------- load

void GPGSManager::LoadData() {
    if (in_scene(ids::scene::kLevels)) statistics = PanelOfThisScene();
    const eng::Ref<Statistics> panel = in_scene(ids::scene::kLevels) ? statistics : nullptr;

    // This comes before the isLoading check, so a load that is then refused writes one of these
    // texts first and replaces it with the already-loading message.
    if (in_scene(ids::scene::kMenu)) {
        // While signed out the failure text shows at once, but the request below is still made and
        // its answer replaces the text if the menu is still open.
        if (signIn_Btn_Active) {
            SetStartupText(msg::kLoadUnsuccessful);
            EnableStartupTimer();
        } else {
            SetStartupText(msg::kLoadingData);
            // Limits how long the panel stays up when no answer comes. Hiding it does not stop the
            // load.
            start_routine(DisableLoadPanel());
        }
    }
    if (isLoading) {
        eng::log::warning("Load already in progress");
        ShowOnPanel(panel, msg::kAlreadyLoading);
        ShowStartupMessage(msg::kAlreadyLoading);
        return;
    }
    // OnLoadOpened clears this when the open fails; otherwise OnLoadRead does, on any answer.
    isLoading = true;
    loadPanel_ = panel;
    eng::Ref<GPGSManager> self(this);
    platform::game_services().open_with_automatic_conflict_resolution(
        fileName, platform::DataSource::ReadNetworkOnly,
        platform::ConflictResolutionStrategy::UseMostRecentlySaved,
        [self](platform::SavedGameRequestStatus status, const platform::SavedGameMetadata& game) {
            if (GPGSManager* m = self.get()) m->OnLoadOpened(status, game);
        });
}

void GPGSManager::OnLoadOpened(platform::SavedGameRequestStatus status,
                               const platform::SavedGameMetadata& game) {
    eng::log::info("status" + std::string(platform::status_name(status)));
    if (status != platform::SavedGameRequestStatus::Success) {
        eng::log::error("Error opening saved game");
        ShowOnPanel(loadPanel_, msg::kNoSavedData);
        ShowStartupMessage(msg::kNoSavedData);
        // IsFirstLoad is left as it was, here and after a failed read, so on a first run the next
        // sign-in result tries the load again.
        isLoading = false;
        return;
    }
    eng::Ref<GPGSManager> self(this);
    platform::game_services().read_binary_data(
        game, [self](platform::SavedGameRequestStatus status, const std::vector<std::uint8_t>& data) {
            if (GPGSManager* m = self.get()) m->OnLoadRead(status, data);
        });
}

void GPGSManager::OnLoadRead(platform::SavedGameRequestStatus status,
                             const std::vector<std::uint8_t>& data) {
    // Cleared before the status is looked at, so each return below leaves the next load free to
    // start.
    isLoading = false;
    if (status != platform::SavedGameRequestStatus::Success) {
        eng::log::error("Error reading saved game data");
        ShowOnPanel(loadPanel_, msg::kLoadUnsuccessful);
        ShowStartupMessage(msg::kLoadUnsuccessful);
        return;
    }
    // The cloud save has been reached: whatever it holds, this device may save over it now.
    if (!signIn_Btn_Active && profile::get(keys::IsFirstLoad)) profile::set(keys::IsFirstLoad, false);

    if (data.empty()) {
        // An account that never saved: nothing to load, nothing written.
        ShowOnPanel(loadPanel_, msg::kNoSavedData);
        ShowStartupMessage(msg::kNoSavedData);
        return;
    }
    ShowOnPanel(loadPanel_, msg::kLoading);
    // Only the text changes here; the panel's timer is enabled with the closing message.
    if (in_scene(ids::scene::kMenu)) SetStartupText(msg::kLoadingDots);
    const std::string text(data.begin(), data.end());
    if (!ApplySnapshot(text)) {
        ShowOnPanel(loadPanel_, msg::kLoadUnsuccessful);
        ShowStartupMessage(msg::kLoadUnsuccessful);
        return;
    }
    ShowOnPanel(loadPanel_, msg::kLoadedSuccessfully);
    ShowStartupMessage(msg::kLoadedSuccessfully);
}

bool GPGSManager::ApplySnapshot(std::string_view text) {
    std::string why;
    // The whole text is checked before anything is written, so a rejected save cannot leave the
    // profile half replaced. On failure the reason for the log is in why.
    const auto checked = PlayerData::check_cloud_text(text, why);
    if (!checked) {
        eng::log::error("Saved game not loaded: " + why);
        return false;
    }
    // The write comes first because the diamond count below is read back from the profile.
    checked->values.write_to_profile(checked->present);
    // Screens keep copies of some of these values and write them back: they take the loaded
    // ones now, so none of them stores an old value over the load.
    Gmaster::CashToDecimal();
    Gmaster::diamond = profile::read_diamonds();
    // Taken from the copy just read, so the two hold the same count.
    StoreManager::diamond = Gmaster::diamond;
    ExperienceBar::LoadWorkingCopies();
    return true;
}

eng::Routine GPGSManager::DisableLoadPanel() {
    co_await eng::wait_seconds(kLoadPanelSeconds);
    // By now the panel may have gone with its scene or been hidden already, so both are checked.
    if (eng::GameObject* panel = startup_load_panel.get(); panel && panel->active_self())
        panel->set_active(false);
}

// --------------------------------------------------------------------- scores and screens

void GPGSManager::DoLeaderboard(const std::string& _leaderboard, int _score) {
    // The callback holds a copy of the id and not the manager, so it stays valid when the manager
    // is gone. A refused score leaves no line in the log from here.
    platform::game_services().report_score(_score, _leaderboard, [_leaderboard](bool success) {
        if (success) eng::log::info("Posted leaderboard score with Id: " + _leaderboard);
    });
}

void GPGSManager::DoIncrementalAchievement(const std::string& _achievement, int _increment_steps,
                                           std::function<void(bool)> answered) {
    // Steps only ever add up: a counter that fell (an older profile loaded) sends nothing.
    if (_increment_steps < 0) return;
    // A count of 0 is still sent. A negative one has already returned without calling answered, so
    // a caller must not wait for an answer to it.
    platform::game_services().increment_achievement(
        _achievement, _increment_steps,
        [_achievement, answered = std::move(answered)](bool success) {
            if (success) eng::log::info("Increased achievement with Id: " + _achievement);
            // The parameter defaults to an empty function, and calling an empty std::function
            // throws.
            if (answered) answered(success);
        });
}

void GPGSManager::ShowAchievementsUI() { platform::game_services().show_achievements_ui(); }
void GPGSManager::ShowLeaderboardUIBtn() { platform::game_services().show_leaderboard_ui(); }

// -------------------------------------------------------------------------------- messages

eng::Ref<Statistics> GPGSManager::PanelOfThisScene() {
    // There must be a current world here; SaveData and LoadData make sure of it by testing for the
    // "levels" scene first.
    eng::GameObject* obj = eng::World::current().find_with_tag(ids::tag::kStatistics);
    return obj ? eng::Ref<Statistics>(obj->get_component<Statistics>()) : nullptr;
}

void GPGSManager::ShowOnPanel(const eng::Ref<Statistics>& panel, std::string_view entry) {
    // A panel that is null or was destroyed while the request ran is passed over, and the message
    // is dropped.
    if (Statistics* s = panel.get()) s->ShowMessage(entry);
}

void GPGSManager::SetStartupText(std::string_view entry) {
    if (eng::Text* label = startup_load_text.get())
        eng::LocalizedText::bind(*label, texts::kCloudSave, entry);
}

void GPGSManager::EnableStartupTimer() {
    eng::GameObject* panel = startup_load_panel.get();
    if (!panel) return;
    // The timer starts out disabled so that it does not hide the panel while the load is running.
    if (auto* timer = panel->get_component<ObjectDeactivateTimer>()) timer->set_enabled(true);
}

void GPGSManager::ShowStartupMessage(std::string_view entry) {
    // The scene is checked when the message is due, not when the load began: a player who has left
    // the menu by then gets no start-up message.
    if (!in_scene(ids::scene::kMenu)) return;
    SetStartupText(entry);
    EnableStartupTimer();
}
