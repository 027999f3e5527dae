// The game-services manager on the real client: sign-in, the first-run load, cloud save and load
// with their messages by scene, and every way a save or a load fails.
#include <gtest/gtest.h>

#include "battle/director/gm.h"
#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/statistics/statistics.h"
#include "campaign/store/store_manager.h"
#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "services/platform/ui/platform_screens.h"
#include "services/snapshot/player_data.h"
#include "tests/services/gpgs_support.h"

namespace {

using platform::SavedGameRequestStatus;
using platform::SignInStatus;
using testing_support::GpgsTest;

// Drives sign-in, cloud saves and loads through the game's own scenes, buttons and handlers. A
// test enters the menu or the levels, where the first-run load takes place, then arranges the
// client's state (offline, latency, a scripted failure or a cloud text) and triggers an operation.
// Settling lets the answers arrive, after which the result is read from the panel text, the log,
// the request counts, the manager's flags and the profile. Order matters: a failure scripted
// before the scene is entered could be used up by the first-run load.
class GpgsManagerTest : public GpgsTest {
protected:
    // Clicks a button of the statistics panel (shown first) and lets the services answer.
    void press(std::string_view button) {
        Statistics* s = world().find_with_tag(ids::tag::kStatistics)->get_component<Statistics>();
        s->statisticsPanel->set_active(true);
        // A fatal assertion returns from this helper only, so the calling test goes on to its own
        // checks after a failed click.
        ASSERT_TRUE(click_button(button)) << button;
        settle();
    }
    std::string message() { return text_of("SavedLoadedText"); }
};

// An account without a save still counts as reached: the open and the read both succeed, so the
// first-load flag is cleared although nothing was loaded.
TEST_F(GpgsManagerTest, FirstRunLoadsTheCloudSaveOnceItHasReachedTheService) {
    GPGSManager& m = enter_menu();
    EXPECT_FALSE(m.signIn_Btn_Active);
    EXPECT_EQ(count(Kind::Open), 1);
    EXPECT_EQ(count(Kind::Read), 1);
    // An account that never saved: nothing to load.
    EXPECT_TRUE(shown("StartupLoadPanel"));
    EXPECT_EQ(text_of("StartupLoadText"), "No saved data");
    // This flag, not the panel text, separates an empty account from a failed open, since both end
    // with "No saved data".
    EXPECT_FALSE(profile::get(keys::IsFirstLoad));
    EXPECT_FALSE(m.isLoading);

    // The panel goes after 7 s of game time at most.
    step_seconds(7.1f);
    EXPECT_FALSE(shown("StartupLoadPanel"));

    // Request counts carry on across a restart, so a total that stays at 1 proves the second start
    // opened nothing.
    restart();
    enter_menu();
    EXPECT_EQ(count(Kind::Open), 1) << "no second automatic load";
    EXPECT_FALSE(shown("StartupLoadPanel"));
}

// A first start without a connection must keep the first-load flag set, because that flag is what
// makes the next start try the load again.
TEST_F(GpgsManagerTest, FailedFirstSignInShowsLoadUnsuccessfulAndTriesAgainAtTheNextStart) {
    client->set_offline(true);
    eng::log::Capture log;
    GPGSManager& m = enter_menu();
    EXPECT_TRUE(m.signIn_Btn_Active);
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Failed to Authenticate: NetworkError"));
    // "Load unsuccessful" first, then the open is still asked and its failure follows.
    EXPECT_EQ(count(Kind::Open), 1);
    EXPECT_TRUE(log.contains(eng::log::Level::Error, "Error opening saved game"));
    EXPECT_EQ(text_of("StartupLoadText"), "No saved data");
    EXPECT_TRUE(shown("StartupLoadPanel"));
    EXPECT_TRUE(profile::get(keys::IsFirstLoad)) << "the cloud save was never reached";

    // The connection returns before the menu is entered, since entering the menu is what starts
    // the sign-in and the load.
    restart();
    client->set_offline(false);
    enter_menu();
    // One open from the failed start and one from this start.
    EXPECT_EQ(count(Kind::Open), 2);
    EXPECT_TRUE(shown("StartupLoadPanel"));
    EXPECT_FALSE(profile::get(keys::IsFirstLoad));
}

// Round trip: profile to JSON, to the cloud, over a spoiled profile and back. The amount
// 123456789012 does not fit in 32 bits, and 2.9 and 0.1 have no exact binary form, so a narrowed
// amount or a shortened decimal would show up in the text comparison.
TEST_F(GpgsManagerTest, CloudSaveOfAProfileLoadsOnAnotherDeviceWithAllItsFields) {
    enter_levels();
    // A profile far from the defaults in every kind of field.
    profile::set(keys::MyCash, eng::Money(123456789012));
    profile::set(keys::Diamond, 345);
    profile::set(keys::PlayerLevel, 7);
    profile::set(keys::MaxExperience, 200000.0f);
    profile::set(keys::CurrentExperience, 12345.5f);
    profile::set(keys::IsCenturionOwned, true);
    profile::set(keys::CenturionAmmo, 2.9f);
    profile::set(keys::JetHits, 77);
    profile::set(keys::weapon_bought("Patriot"), true);
    profile::set(keys::weapon_upgrade_level("OSA"), 3);
    profile::set(keys::weapon_stat("Starstreak", 2), 0.1f);
    // Taken before the save, so that both the uploaded text and the profile after the load are
    // compared with the same reference.
    const std::string saved = PlayerData().to_json();

    press("SaveButton");
    EXPECT_EQ(message(), "Saved successfully");
    EXPECT_EQ(cloud_text(), saved);

    // Another device: the same account, a fresh profile.
    for (const auto& k : eng::prefs().keys()) eng::prefs().set_int(k.key, -7);
    // The copies held in static members are spoiled as well as the stored keys; otherwise the
    // checks after the load could pass on values left from before.
    Gmaster::cash = eng::Money(1);
    StoreManager::diamond = 1;
    ExperienceBar::playerlevel = 1;
    press("LoadButton");
    EXPECT_EQ(message(), "Loaded successfully");
    // A saved field that the load missed would still hold the -7 written above and make the two
    // texts differ.
    EXPECT_EQ(PlayerData().to_json(), saved);
    // The screens' copies follow, so none writes an old value back.
    EXPECT_EQ(Gmaster::cash.value(), 123456789012);
    EXPECT_EQ(Gmaster::diamond, 345);
    EXPECT_EQ(StoreManager::diamond, 345);
    EXPECT_EQ(ExperienceBar::playerlevel, 7);
    EXPECT_FLOAT_EQ(ExperienceBar::currentExperience, 12345.5f);

    // Saving at once commits the same text.
    press("SaveButton");
    EXPECT_EQ(cloud_text(), saved);
}

// A load merges by member: diamonds go from 50 to 70 because the text names them, the jet hits
// stay 9 because it does not, and an unknown member creates no key.
TEST_F(GpgsManagerTest, MembersTheSaveLacksLeaveTheirKeys) {
    enter_levels();
    profile::set(keys::Diamond, 50);
    profile::set(keys::JetHits, 9);
    put_cloud_text(R"({"diamond_saveable":70,"unknown_member":"x"})");
    press("LoadButton");
    EXPECT_EQ(message(), "Loaded successfully");
    EXPECT_EQ(profile::get(keys::Diamond), 70);
    EXPECT_EQ(profile::get(keys::JetHits), 9);
    EXPECT_FALSE(eng::prefs().has_key("unknown_member"));
}

// One bad member refuses the whole text. In the cases that pair a valid 70 diamonds with a bad
// amount, flag or experience, writing members as they are read would leave 70 where 50 must
// remain.
TEST_F(GpgsManagerTest, HostileCloudSaveWritesNothing) {
    enter_levels();
    profile::set(keys::Diamond, 50);
    eng::prefs().flush();
    const std::string before = PlayerData().to_json();
    // The key count catches a key that was newly created, which comparing the JSON alone could
    // miss if its value equalled the default.
    const auto keys_before = eng::prefs().size();
    for (const char* text : {
             R"({"diamond_saveable":1e30})",
             R"({"diamond_saveable":"100"})",
             R"({"cash_saveable":"12,000","diamond_saveable":70})",
             R"({"diamond_saveable":70,"isPatriot_Bought_saveable":"Maybe"})",
             R"({"diamond_saveable":70,"maxExperience_saveable":-5})",
             R"({"playerlevel_saveable":0})",
             R"([1,2,3])",
             R"({"diamond_saveable":7)",
         }) {
        SCOPED_TRACE(text);
        eng::log::Capture log;
        put_cloud_text(text);
        press("LoadButton");
        EXPECT_EQ(message(), "Load unsuccessful");
        EXPECT_TRUE(log.contains(eng::log::Level::Error, "Saved game not loaded"));
        // A flag left set would have the next round's click refused as a load already in progress.
        EXPECT_FALSE(manager()->isLoading);
        EXPECT_EQ(PlayerData().to_json(), before);
        EXPECT_EQ(eng::prefs().size(), keys_before);
    }
}

// Covers a save stopped at three successive points: before any request, at the open and at the
// commit. Wherever it stops, the saving flag must fall and the profile must not change.
TEST_F(GpgsManagerTest, EverySaveFailureLeavesTheSaveIdleAndTheProfileAsItWas) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and receive the
        // fixture as an argument.
        void (*arrange)(GpgsManagerTest&);
        const char* shown;
        const char* logged;
    };
    const Case cases[] = {
        {"not signed in", [](GpgsManagerTest& t) { t.manager()->signIn_Btn_Active = true; },
         "Sign in to Google Play", "User is not authenticated to Google Play Services"},
        {"open fails",
         [](GpgsManagerTest& t) { t.client->script_next(Kind::Open, SavedGameRequestStatus::TimeoutError); },
         "Save unsuccessful", "Error opening saved game"},
        {"commit fails",
         [](GpgsManagerTest& t) {
             t.client->script_next(Kind::Commit, SavedGameRequestStatus::InternalError);
         },
         "Save unsuccessful", "commitStatus :InternalError"},
    };
    enter_levels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the first case, which leaves the button active; without this the later cases
        // would stop at the sign-in message and never reach their scripted failure.
        manager()->signIn_Btn_Active = false;
        c.arrange(*this);
        const std::string before = PlayerData().to_json();
        eng::log::Capture log;
        press("SaveButton");
        EXPECT_EQ(message(), c.shown);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_FALSE(manager()->isSaving);
        EXPECT_EQ(PlayerData().to_json(), before);
        // Guards against a failed save that also reports success.
        EXPECT_FALSE(log.contains("Saved successfully"));
    }
}

// Saving and loading have separate flags, so one save and one load may run side by side, while a
// second of either kind is turned away with a warning.
TEST_F(GpgsManagerTest, SecondSaveOrLoadWhileOneRunsIsRefused) {
    enter_levels();
    // Holds the answers back for 30 frames, so the first pair is still pending when the second
    // pair is asked for.
    client->set_latency_frames(30);
    Statistics* s = world().find_with_tag(ids::tag::kStatistics)->get_component<Statistics>();
    // Calls the handlers directly because press() settles after its click, which would finish the
    // first save before the second was tried.
    s->SaveGameBtn();
    s->LoadGameBtn();
    eng::log::Capture log;
    s->SaveGameBtn();
    EXPECT_TRUE(log.contains(eng::log::Level::Warning, "Already saving data"));
    EXPECT_EQ(message(), "Already saving data");
    s->LoadGameBtn();
    EXPECT_TRUE(log.contains(eng::log::Level::Warning, "Load already in progress"));
    EXPECT_EQ(message(), "Already loading data");
    // The two refused calls add no open, so the total is 1 + 1 + 1.
    EXPECT_EQ(count(Kind::Open), 3) << "the first-run load, one save and one load";
    settle();
    EXPECT_FALSE(manager()->isSaving);
    EXPECT_FALSE(manager()->isLoading);
}

// The two stages fail with different messages: a failed open reads as "No saved data", a failed
// read as "Load unsuccessful".
TEST_F(GpgsManagerTest, EveryLoadFailureLeavesTheLoadIdleAndTheProfileAsItWas) {
    enter_levels();
    // Placed after the levels are entered, so that the first-run load does not bring the 70 into
    // the profile beforehand.
    put_cloud_text(R"({"diamond_saveable":70})");
    struct Case {
        Kind kind;
        const char* shown;
        const char* logged;
    };
    for (const Case& c : {Case{Kind::Open, "No saved data", "Error opening saved game"},
                          Case{Kind::Read, "Load unsuccessful", "Error reading saved game data"}}) {
        SCOPED_TRACE(c.shown);
        client->script_next(c.kind, SavedGameRequestStatus::InternalError);
        eng::log::Capture log;
        press("LoadButton");
        EXPECT_EQ(message(), c.shown);
        EXPECT_TRUE(log.contains(eng::log::Level::Error, c.logged));
        EXPECT_FALSE(manager()->isLoading);
        // The fresh profile's value; 70 here would mean that the cloud text got through despite
        // the failure.
        EXPECT_EQ(profile::get(keys::Diamond), 0);
    }
}

// The refusal comes before any request, so the cloud copy cannot be replaced by a profile that
// lives in memory only.
TEST_F(GpgsManagerTest, ProfileThatCouldNotBeOpenedIsNeverUploaded) {
    enter_levels();
    // The first-run load has already opened the save once, so the check compares with this
    // baseline and not with zero.
    const int opens = count(Kind::Open);
    eng::prefs().close();  // this run keeps the profile in memory only
    eng::log::Capture log;
    press("SaveButton");
    EXPECT_EQ(count(Kind::Open), opens);
    EXPECT_EQ(message(), "Save unsuccessful");
    EXPECT_FALSE(manager()->isSaving);
}

// Being signed in anonymously does not block a sign-in by name; only once a named account is in
// use does SignIn() log that and ask for nothing.
TEST_F(GpgsManagerTest, SignInWhileSignedInStartsNoSignIn) {
    GPGSManager& m = enter_menu();
    ASSERT_FALSE(m.signIn_Btn_Active);
    // The first start's own account can still be signed in by name.
    m.SignIn();
    settle();
    EXPECT_EQ(count(Kind::ManuallyAuthenticate), 1);
    ASSERT_NE(client->sign_in_panel(), nullptr);
    client->sign_in_panel()->get_component<platform::SignInPanel>()->on_submit("Ace", "s3cret");
    // The panel closes some frames after the submit, so the test waits for it before looking at
    // the account.
    ASSERT_TRUE(wait_for([&] { return client->sign_in_panel() == nullptr; }));
    settle();
    ASSERT_FALSE(client->is_anonymous());

    eng::log::Capture log;
    m.SignIn();
    settle();
    EXPECT_EQ(count(Kind::ManuallyAuthenticate), 1);
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Already signed in: Ace"));
}

TEST_F(GpgsManagerTest, MessagesGoOnlyToThePanelTheOperationStartedOn) {
    enter_levels();
    // Ten frames of delay leave room to change the scene while the save is still unanswered.
    client->set_latency_frames(10);
    Statistics* s = world().find_with_tag(ids::tag::kStatistics)->get_component<Statistics>();
    s->SaveGameBtn();
    // The panel goes with its scene before the answer: no crash, and the results screen's own
    // save logs but shows nothing anywhere.
    world().load_scene_now(ids::scene::kMissionStats);
    step();
    settle();
    // The manager outlives the scene and must clear its flag even though the panel that started
    // the save is gone.
    EXPECT_FALSE(manager()->isSaving);
    EXPECT_FALSE(shown("SavedLoadedPanel"));

    world().load_scene_now(ids::scene::kLevels);
    step();
    settle();
    EXPECT_FALSE(shown("SavedLoadedPanel")) << "an answer to a save of the old panel";
}

// The menu scene brings its own manager on each visit, and the newcomer has to give way so that
// the signed-in one and its state survive.
TEST_F(GpgsManagerTest, SecondMenuVisitKeepsTheFirstManager) {
    GPGSManager& first = enter_menu();
    world().load_scene_now(ids::scene::kLevels);
    world().load_scene_now(ids::scene::kMenu);
    step();
    settle();
    EXPECT_EQ(world().find_all_with_tag(ids::tag::kGpgsManager).size(), 1u);
    EXPECT_EQ(manager(), &first);
    EXPECT_EQ(count(Kind::Authenticate), 1) << "the copy destroyed itself before its start";
}

// While the first-load flag is set, the results screen must not upload: a commit at that point
// would replace a cloud save the player has not yet received.
TEST_F(GpgsManagerTest, ResultsScreenSaveWaitsForTheFirstRunLoadAndCarriesItsPayment) {
    client->set_offline(true);
    enter_menu();
    client->set_offline(false);
    // Signed in later (the statistics panel's button, say), with no first-run load since.
    bool signed_in = false;
    // Signs in on the client directly, bypassing the manager, so no first-run load follows and the
    // flag stays set.
    client->authenticate([&](SignInStatus st) { signed_in = st == SignInStatus::Success; });
    ASSERT_TRUE(wait_for([&] { return signed_in; }));
    // The manager did not see that sign-in, so its flag is set by hand; left active, it would stop
    // the save for the wrong reason.
    manager()->signIn_Btn_Active = false;
    GM::Cash = 3000;
    world().load_scene_now(ids::scene::kMissionStats);
    step();
    settle();
    EXPECT_EQ(count(Kind::Commit), 0) << "the cloud save has not been loaded yet";

    // Stands in for a completed first-run load, the one condition that changes between the two
    // visits.
    profile::set(keys::IsFirstLoad, false);
    world().load_scene_now(ids::scene::kMissionStats);
    step();
    settle();
    ASSERT_EQ(count(Kind::Commit), 1);
    const auto cloud = PlayerData::from_json(cloud_text());
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->cash_saveable, profile::get(keys::MyCash).to_text());
    // Two visits at 6000 or more each give at least 12000, so the payment of the visit whose
    // upload was held back is included too.
    EXPECT_GE(eng::Money::parse(cloud->cash_saveable).value(), 2 * 6000);
}

}  // namespace
