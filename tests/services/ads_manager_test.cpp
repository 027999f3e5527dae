// The ad manager: what a watched ad pays on each screen, the life of the loaded ad (load, show,
// skip, close, failures), the unavailable flags, the weapons screen's pop-up and the one manager
// of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/controls/boosters.h"
#include "battle/results/gm_stats.h"
#include "battle/wallet/gmaster.h"
#include "campaign/store/store_manager.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "services/ads/ad_panels.h"
#include "services/ads/ad_popup_manager.h"
#include "services/ads/admanager.h"
#include "services/ads/gdpr_script.h"
#include "services/ads/local_ad_network.h"
#include "tests/fixtures/headless.h"

namespace {

using platform::LocalAdNetwork;
namespace scene = ids::scene;

// Empty scenes under the names the manager compares, at indices of their own.
constexpr int kFirstTestScene = 200;

// Each test gets a newly installed network and a set of empty scenes that carry the real scene
// names. An empty scene lets a test choose the active screen without the objects of the real one.
// The real scenes stay loadable by their own index, and the tests of the menu and of the pop-up
// use them that way.
class AdsManager : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        net = &LocalAdNetwork::install();
        // The empty twin of build index i sits at 200 + i under the same name, so enter() only has
        // to add the offset.
        for (int i = 0; i < scene::kCount; ++i)
            world().scenes().add(kFirstTestScene + i, std::string(scene::name(i)),
                                 [](eng::World&) {});
    }

    // Loads an empty scene named as the game's scene of this build index.
    void enter(int index) { ASSERT_TRUE(load_scene(kFirstTestScene + index)); }

    // A manager as the menu makes it, kept across loads, with its first ad loaded.
    Admanager& manager() {
        // The tag has to be there because the one-manager test counts managers by it. By the end
        // of the single step the manager has asked for its ad and the network has answered, so a
        // caller may show an ad right away.
        eng::GameObject& obj = world().create("Ad");
        obj.set_tag(ids::tag::kAd);
        Admanager& m = obj.add_component<Admanager>();
        step();
        return m;
    }

    // The panel is looked up by object name, so it counts as up until its object is really gone
    // from the world, not merely once its button was clicked.
    bool panel_up() { return world().find("HouseAd") != nullptr; }

    // The player watches the house ad to the end and closes it.
    void watch_to_end() {
        // A failed ASSERT here leaves only this helper, not the calling test, which then goes on
        // to its own checks.
        ASSERT_TRUE(panel_up());
        // The extra 0.1 s carries the clock past the end of the countdown. Closing any earlier
        // would count as a skip and earn nothing.
        step_seconds(platform::HouseAdPanel::kCountdownSeconds + 0.1f);
        ASSERT_TRUE(click_button("HouseAdCloseButton"));
        // Callers read the balances and look for the panel directly afterwards, so the frames in
        // which the click takes effect are run here.
        step(2);
    }

    // The count covers loads that failed as well as those that brought an ad. The cast to int lets
    // the tests compare it with plain int literals.
    int load_requests() const { return int(net->load_calls().size()); }

    LocalAdNetwork* net = nullptr;
};

// ------------------------------------------------------------------ rewards by screen

TEST_F(AdsManager, AWatchedAdPaysByTheActiveScreen) {
    // The first fields are what the row sets up and the rest is what must come out. The pop-up's
    // amount counts on the weapons screen alone: the store row with 45 still pays 115, not 160,
    // and the menu row with 45 pays 0.
    struct Case {
        int scene;
        bool ammo, free_diamonds, emp;  // which button asked
        bool pause;
        int diamond_reward;
        int diamonds_paid;
        bool doubled_ammo;
        bool emp_raised;
        float time_scale;
    };
    const Case cases[] = {
        {scene::kStore, false, false, false, false, 0, 115, false, false, 1},
        {scene::kUsaLevels, false, true, false, false, 0, 50, false, false, 1},
        {scene::kChinaLevels, true, false, false, false, 0, 0, true, false, 1},
        {scene::kUkraineLevels, false, true, false, false, 0, 50, false, false, 1},
        {scene::kRageMode, true, false, false, false, 0, 0, true, false, 1},
        // The boosters of these two screens pay nothing.
        {scene::kDprkLevels, true, false, false, false, 0, 0, false, false, 1},
        {scene::kIranLevels, false, true, false, false, 0, 0, false, false, 1},
        // The pop-up's amount, on the weapons screen only.
        {scene::kArsenal, false, false, false, false, 45, 45, false, false, 1},
        {scene::kMenu, false, false, false, false, 45, 0, false, false, 1},
        {scene::kStore, false, false, false, false, 45, 115, false, false, 1},
        // The EMP in any scene; with the pause argument game time stops.
        {scene::kUsa, false, false, true, true, 0, 0, false, true, 0},
        {scene::kIran, false, false, true, false, 0, 0, false, true, 1},
    };
    // One manager serves all rows, so every row also depends on the reload that followed the row
    // before it. The flags and balances are statics or stored values that outlive a scene, which
    // is why each row sets all of them again.
    Admanager& m = manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(scene::name(c.scene)) + " ammo=" + std::to_string(c.ammo) +
                     " free=" + std::to_string(c.free_diamonds));
        enter(c.scene);
        // The EMP row with the pause argument leaves the time scale at 0, and the row after it
        // expects 1.
        eng::Time::set_time_scale(1);
        profile::write_diamonds(1000);
        profile::set(keys::AmmoMultiplier, 1);
        // Starting from the used state with a multiplier of 1 makes the reward visible: a paying
        // row must turn both, a non-paying row must leave both.
        profile::set(keys::DoubleAmmoState, boosters::doubleAmmoUsed);
        // No balance is ever -1, so a correct value afterwards proves that the payment refreshed
        // the copy in memory, and that it is not a leftover of an earlier row.
        StoreManager::diamond = Gmaster::diamond = -1;
        boosters::double_ammo_btn_clicked = c.ammo;
        boosters::add_free_diamond_btn_clicked = c.free_diamonds;
        boosters::activate_EMP_btn_clicked = c.emp;
        boosters::is_EMP_activated = false;

        // The panel already stands when the call returns, so watch_to_end() can follow without a
        // step. The ad's events arrive only in later frames.
        m.Display_Reward_Video(c.pause, c.diamond_reward);
        watch_to_end();

        EXPECT_EQ(profile::read_diamonds(), 1000 + c.diamonds_paid);
        if (c.scene == scene::kArsenal) EXPECT_EQ(Gmaster::diamond, 1045);
        // Outside the weapons screen the copy to refresh is the store's, for instance 1115 after
        // the store's ad and 1050 after one on a levels screen. Rows that pay nothing are left
        // out, as nothing has to touch the -1 there.
        if (c.diamonds_paid && c.scene != scene::kArsenal)
            EXPECT_EQ(StoreManager::diamond, 1000 + c.diamonds_paid);
        EXPECT_EQ(profile::get(keys::AmmoMultiplier), c.doubled_ammo ? 2 : 1);
        EXPECT_EQ(profile::get(keys::DoubleAmmoState),
                  c.doubled_ammo ? boosters::doubleAmmoNotUsed : boosters::doubleAmmoUsed);
        // The stored state and the static one are separate values, and both must change together.
        if (c.doubled_ammo) EXPECT_EQ(boosters::doubleAmmoState, boosters::doubleAmmoNotUsed);
        EXPECT_EQ(boosters::is_EMP_activated, c.emp_raised);
        EXPECT_FLOAT_EQ(eng::Time::time_scale(), c.time_scale);
        EXPECT_FALSE(panel_up());
    }
}

TEST_F(AdsManager, DoubleCashDoublesTheBattleCashAndPaysItOnceMore) {
    Admanager& m = manager();
    enter(scene::kMissionStats);
    profile::write_cash(eng::Money(5000));
    Gmaster::CashToDecimal();
    // With 5000 stored and 1000 won in battle, the ad turns the battle cash into 2000 but adds
    // only another 1000 to the stored cash, giving 6000 and not 7000.
    GMstats::cash = 1000;
    GMstats::isDoubleCashAvailable = true;
    eng::log::Capture log;
    m.Display_Reward_Video(false, 0);
    watch_to_end();
    EXPECT_EQ(GMstats::cash, 2000);
    EXPECT_EQ(profile::read_cash().value(), 6000) << "stored at once";
    EXPECT_FALSE(GMstats::isDoubleCashAvailable);
    EXPECT_TRUE(log.contains(eng::log::Level::Info,
                             "rewardBasedVideo x2 cash rewarded handler report"));

    // A battle cash near the int limit does not wrap round into a debt.
    GMstats::cash = 2000000000;
    // Twice 2,000,000,000 does not fit an int, so the battle cash stops at 2,147,483,647. The
    // stored cash still receives the full second share and comes to 2,000,006,000. The ad shown
    // here is the one loaded after the first was closed.
    m.Display_Reward_Video(false, 0);
    watch_to_end();
    EXPECT_EQ(GMstats::cash, 2147483647);
    EXPECT_EQ(profile::read_cash().value(), 6000 + 2000000000LL);
}

// ------------------------------------------------------------------------ lifecycle

TEST_F(AdsManager, StartsTheNetworkAndKeepsOneAdLoadedAcrossShowings) {
    // The unit id and the keyword must be set before the manager exists, because its first load
    // already carries them. The log capture is opened early for the same reason.
    eng::Settings::instance().set_for_test("ads.rewarded_unit_id", "unit-7");
    eng::Settings::instance().set_for_test("ads.keyword", "sky");
    eng::log::Capture log;
    enter(scene::kStore);
    Admanager& m = manager();
    EXPECT_EQ(Admanager::Instance.get(), &m);
    EXPECT_EQ(m.rewarded_AdUnitId, "unit-7");
    // The size is checked first because the next check copies three entries from the front. More
    // calls may follow them, and their order is left open.
    ASSERT_GE(net->calls().size(), 3u);
    EXPECT_EQ(std::vector<std::string>(net->calls().begin(), net->calls().begin() + 3),
              (std::vector<std::string>{"set_main_thread_delivery", "initialize", "load_rewarded"}))
        << "the first ad is asked for without waiting for the initialisation";
    EXPECT_TRUE(net->main_thread_delivery());
    ASSERT_EQ(load_requests(), 1);
    EXPECT_EQ(net->load_calls()[0].unit_id, "unit-7");
    EXPECT_EQ(net->load_calls()[0].keywords, std::vector<std::string>{"sky"});
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "ad intialised"));
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Rewarded ad loaded !!"));
    ASSERT_TRUE(m.rewardedAd);

    // Shown, then skipped before the countdown ends: nothing paid, a new ad loaded.
    profile::write_diamonds(10);
    m.Display_Reward_Video(false, 0);
    // Opening and impression are reported through the service queue, so their log lines exist only
    // after a frame.
    step();
    EXPECT_TRUE(panel_up());
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Rewarded ad full screen content opened."));
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Rewarded ad recorded an impression."));
    // Two seconds are less than the countdown, so the close button acts as a skip. The panel
    // accepts the click even though the reward is not earned yet.
    step_seconds(2);
    ASSERT_TRUE(click_button("HouseAdCloseButton"));
    step(2);
    EXPECT_FALSE(panel_up());
    EXPECT_EQ(profile::read_diamonds(), 10) << "a skipped ad earns nothing";
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Rewarded ad full screen content closed."));
    EXPECT_EQ(load_requests(), 2) << "a new ad after every showing";
    ASSERT_TRUE(m.rewardedAd);

    // The next one watched to the end pays; a tap on its art counts as a click.
    m.Display_Reward_Video(false, 0);
    step();
    // A tap on the art leaves the panel standing, as the assertion at the start of watch_to_end()
    // confirms.
    ASSERT_TRUE(click_button("HouseAdArt"));
    step();
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Rewarded ad was clicked."));
    watch_to_end();
    // The skipped ad left the balance at 10, and the store's 115 makes it 125.
    EXPECT_EQ(profile::read_diamonds(), 125);
    // One load came at the start and one after each of the two closings, whether the ad was
    // skipped or watched.
    EXPECT_EQ(load_requests(), 3);
    EXPECT_FALSE(StoreManager::IsAdunavailable);
}

TEST_F(AdsManager, AFailedLoadIsAskedForAgainOnlyWhenTheNextAdIsWanted) {
    // The outcome is scripted before manager() since the first load is asked for while the manager
    // starts. It stays in force for later loads until the next script_load().
    net->script_load(LocalAdNetwork::LoadOutcome::Error, "Network timeout");
    enter(scene::kStore);
    eng::log::Capture log;
    Admanager& m = manager();
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Rewarded failed to load Network timeout"));
    EXPECT_FALSE(m.rewardedAd);
    step(30);
    EXPECT_EQ(load_requests(), 1) << "nothing retries by itself";

    net->script_load(LocalAdNetwork::LoadOutcome::NoFill);
    // A click without a loaded ad does two things inside the call: it raises the flag of the
    // asking screen and asks for a new ad. That is why the checks follow without a step.
    m.Display_Reward_Video(false, 0);
    EXPECT_FALSE(panel_up());
    EXPECT_TRUE(StoreManager::IsAdunavailable) << "the store hears of it on the same click";
    EXPECT_EQ(load_requests(), 2);
    step();
    EXPECT_FALSE(m.rewardedAd) << "no fill";

    net->script_load(LocalAdNetwork::LoadOutcome::Ad);
    m.Display_Reward_Video(false, 0);
    step();
    EXPECT_FALSE(panel_up()) << "the click that asked again shows nothing";
    EXPECT_TRUE(m.rewardedAd);
    // The ad asked for by the previous click has arrived in the meantime, so only this further
    // click opens a panel.
    m.Display_Reward_Video(false, 0);
    step();
    EXPECT_TRUE(panel_up());
}

TEST_F(AdsManager, AnAdThatIsNotReadyOrFailsToOpenRaisesTheFlagOfTheAskingScreenOnly) {
    struct Case {
        int scene;
        bool store_flag, boosters_flag;
    };
    const Case cases[] = {
        {scene::kStore, true, false},          {scene::kUsaLevels, false, true},
        {scene::kRussiaLevels, false, true},   {scene::kIsraelLevels, false, true},
        {scene::kChinaLevels, false, true},    {scene::kUkraineLevels, false, false},
        {scene::kRageMode, false, false},      {scene::kDprkLevels, false, false},
        {scene::kIranLevels, false, false},    {scene::kMissionStats, false, false},
        {scene::kArsenal, false, false},       {scene::kUsa, false, false},
    };
    Admanager& m = manager();
    // There are two ways to get no ad. In the first pass no ad is loaded at all, in the second one
    // is loaded but refuses to open. Both must raise the same flags on the same screens.
    for (bool fails_to_open : {false, true}) {
        net->script_load(fails_to_open ? LocalAdNetwork::LoadOutcome::Ad
                                       : LocalAdNetwork::LoadOutcome::NoFill);
        // The empty optional in the first pass scripts no show failure.
        net->script_show_failure(fails_to_open ? std::optional<std::string>("Ad expired")
                                               : std::nullopt);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scene::name(c.scene)) +
                         (fails_to_open ? " fails to open" : " not ready"));
            enter(c.scene);
            // Each row asks anew, so it does not depend on what the row before used up. In the
            // very first row the manager still holds the ad loaded at its start, and the assertion
            // below shows that a request without fill leaves none.
            m.RequestVideoAD();
            step();
            ASSERT_EQ(bool(m.rewardedAd), fails_to_open);
            // The flags stay raised until someone lowers them, so a row that expects false would
            // otherwise see the flag of an earlier row.
            StoreManager::IsAdunavailable = boosters::IsAdunavailable = false;
            eng::log::Capture log;
            m.Display_Reward_Video(false, 0);
            // A missing ad is known within the call, but a failure to open is reported only in a
            // later frame.
            step();
            EXPECT_EQ(StoreManager::IsAdunavailable, c.store_flag);
            EXPECT_EQ(boosters::IsAdunavailable, c.boosters_flag);
            EXPECT_FALSE(panel_up());
            EXPECT_EQ(log.contains(eng::log::Level::Error,
                                   "Rewarded ad failed to open full screen content with error : "
                                   "Ad expired"),
                      fails_to_open);
        }
    }
}

// --------------------------------------------------------------- one manager per run

TEST_F(AdsManager, TheMenuKeepsItsFirstManagerAndALaterCopyRemovesItself) {
    // The real menu is loaded here by its own index, because the object under test is the manager
    // that the menu scene builds itself.
    ASSERT_TRUE(load_scene(scene::kMenu));
    step(2);
    Admanager* first = Admanager::Instance.get();
    ASSERT_NE(first, nullptr);
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(load_scene(scene::kLevels));
        step();
        EXPECT_EQ(Admanager::Instance.get(), first) << "kept across loads";
        ASSERT_TRUE(load_scene(scene::kMenu));
        // Every return to the menu builds another manager beside the kept one. The frames give the
        // copy time to remove itself before the objects with the tag are counted.
        step(2);
        EXPECT_EQ(world().find_all_with_tag(ids::tag::kAd).size(), 1u);
        EXPECT_EQ(Admanager::Instance.get(), first);
    }
    // The network lists all calls since it was installed, so a copy that had started anything
    // before its removal would show up as a second entry.
    int inits = 0, consent_updates = 0;
    for (const std::string& call : net->calls()) {
        inits += call == "initialize";
        consent_updates += call == "request_consent_info_update";
    }
    EXPECT_EQ(inits, 1) << "the copies ran nothing";
    EXPECT_EQ(consent_updates, 1);
    EXPECT_EQ(load_requests(), 1);
}

// -------------------------------------------------------------------------- pop-up

TEST_F(AdsManager, TheWeaponsScreenOffersItsPopupEveryThirdOpeningAndPaysItsAmount) {
    // The pop-up needs a manager for its watch button, and this one is kept through all nine loads
    // of the weapons screen.
    manager();
    const std::string& key = std::string(keys::ArsenalAdPopupOpens.text);
    for (int opening = 1; opening <= 9; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(load_scene(scene::kArsenal));
        step();
        auto* popup = world().find_object_of_type<AdPopUpManager>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->sceneKey, key);
        // The amount can differ from one opening to the next, so the test checks its range, 30 to
        // 60 with both ends, and afterwards uses the value it read.
        const int amount = popup->diamondRewardAmount;
        EXPECT_GE(amount, 30);
        EXPECT_LE(amount, 60);
        // The stored count goes 1, 2, then back to 0 as the pop-up shows, and the fourth opening
        // stores 1 again.
        const bool shown = opening % 3 == 0;
        EXPECT_EQ(popup->adPopupPanel->active_self(), shown);
        EXPECT_EQ(eng::prefs().get_int(key, -1), shown ? 0 : opening % 3);
        if (!shown) continue;
        EXPECT_EQ(popup->adRewardAmountText->text(),
                  "Intel says there's " + std::to_string(amount) +
                      " Diamonds in this ad. Eyes on target!");
        // The sixth opening is declined. The count was already reset when the pop-up showed, so
        // declining does not shift the next offer, which still comes at the ninth.
        if (opening == 6) {
            ASSERT_TRUE(click_button("AdPopupLaterButton"));
            EXPECT_FALSE(popup->adPopupPanel->active_self());
            continue;
        }
        profile::write_diamonds(100);
        ASSERT_TRUE(click_button("AdPopupWatchButton"));
        EXPECT_FALSE(popup->adPopupPanel->active_self());
        step();
        watch_to_end();
        EXPECT_EQ(profile::read_diamonds(), 100 + amount);
        EXPECT_EQ(Gmaster::diamond, 100 + amount);
    }
}

TEST_F(AdsManager, ThePlainAdButtonPaysWhatItsScreenPays) {
    Admanager& m = manager();
    enter(scene::kStore);
    PlayAd& store_button = world().create("PlayAd").add_component<PlayAd>();
    // A leftover amount from a pop-up must not reach the plain button's ad, so the field starts at
    // 9 and the click has to overwrite it with 0.
    m._DiamondReward = 9;
    store_button.Display_Video();
    EXPECT_EQ(m._DiamondReward, 0);
    EXPECT_FALSE(m._PauseGame);
    watch_to_end();
    EXPECT_EQ(profile::read_diamonds(), 115);
}

TEST_F(AdsManager, APopupWithoutItsPanelShowsNothingAndStillCounts) {
    eng::GameObject& obj = world().create("Popup");
    auto& popup = obj.add_component<AdPopUpManager>();
    popup.sceneKey = "testOpens";
    // With an offer due at every opening, the single start counts to 1 and falls back to 0.
    // Reading 0 instead of the default -1 proves the count was written although there was no panel
    // to show.
    popup.showAdEveryXOpens = 1;
    step();
    EXPECT_EQ(eng::prefs().get_int("testOpens", -1), 0);
    popup.HideAdPopup();  // no panel: nothing to do, no crash
}

}  // namespace
