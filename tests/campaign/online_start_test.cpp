// The start-up of the online services in the menu: the promotion codes of the free-offers panel,
// the update notice, the remote results heard by every live subscriber, the start without
// network time, and the analytics start.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "battle/wallet/gmaster.h"
#include "campaign/online/analytics_init.h"
#include "campaign/online/free_offers.h"
#include "campaign/online/game_update.h"
#include "engine/base/settings.h"
#include "engine/core/audio_source.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "services/platform/analytics.h"
#include "services/platform/local_remote_config.h"
#include "services/platform/services_core.h"
#include "services/time/time_api.h"
#include "tests/campaign/click_sound.h"
#include "tests/fixtures/headless.h"

namespace {

constexpr int kScreen = 2;

// Each test works on freshly installed local services through borrowed pointers. A test that
// installs another core or config midway has to assign core or rc again, since the pointers do not
// follow by themselves.
class OnlineStartTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        core = &platform::install_local_services_core();
        rc = &platform::LocalRemoteConfig::install();
        analytics = &platform::install_local_analytics();
    }

    // The server answers with this document to a signed-in core.
    void serve(eng::Json document) {
        // Scripting a document tells the subscribers nothing yet; they hear it at the next fetch.
        // Tests therefore call serve() before open(), or call rc->fetch() and step() after it.
        core->set_state(true, true);
        rc->script_document(std::move(document));
    }

    void open(std::function<void(eng::World&)> build) {
        // build is captured by value because the world keeps this function and runs it later, when
        // the scene loads.
        world().scenes().add(kScreen, "Online", [this, build](eng::World& w) {
            ordinary_click(w);
            build(w);
        });
        ASSERT_TRUE(load_scene(kScreen));
        step();
    }

    // The free-offers panel as the menu wires it.
    void build_offers(eng::World& w) {
        namespace ui = eng::ui;
        eng::GameObject& canvas = ui::make_canvas(w, "Canvas");
        panel = &ui::make_group(canvas, "FreeOffersPanel", ui::fill());
        field = ui::make_input_field(*panel, "Field", ui::at(ui::kTop, {0, -100}, {400, 60}), "")
                    .get_component<eng::InputField>();
        // A child of the panel, which stays hidden in most tests. They read the reward's own
        // active flag, which can be on while its parent is off; redeem() relies on that, as it
        // does not open the panel.
        reward = &ui::make_group(*panel, "Reward", ui::at(ui::kTop, {0, -200}, {400, 60}));
        // Switched off so that showing the reward does not start the sound by itself.
        reward->add_component<eng::AudioSource>("coins").play_on_awake = false;
        reward_text = ui::make_text(*reward, "RewardText", ui::fill(), "").get_component<eng::Text>();
        reward->set_active(false);
        panel->set_active(false);
        // On an object of its own, outside the panel it toggles, so hiding the panel does not
        // deactivate the component.
        auto& f = w.create("FreeOffers").add_component<FreeOffers>();
        f.freeOffersPanel = panel;
        f.promo_code_input_field_text = field;
        f.promo_reward_panel = reward;
        f.promo_reward_text = reward_text;
        offers = &f;
    }

    // Enters the code and presses redeem; the label shows what came of it.
    std::string redeem(const std::string& code) {
        field->set_text(code);
        offers->SubmitPromoCode();
        step();
        // EXPECT and not ASSERT, because a fatal googletest assertion can only be used in a
        // function returning void.
        EXPECT_TRUE(reward->active_self()) << code;
        return reward_text->text();
    }

    // Hands the new group back through notice. It starts hidden, so a visible one was shown by the
    // component or by the test itself. The name matters only where two notices share a scene.
    GameUpdate& add_update(eng::World& w, eng::GameObject*& notice, const char* name = "Notice") {
        notice = &eng::ui::make_group(eng::ui::make_canvas(w, "Canvas"), name, eng::ui::fill());
        notice->set_active(false);
        auto& g = w.create("GameUpdate").add_component<GameUpdate>();
        g.gameUpdatePanel = notice;
        return g;
    }

    // A network time utility that has its answer (or not yet).
    void network_time(eng::World& w, bool loaded) {
        auto& t = w.create("TimeAPI").add_component<TimeAPI>();
        t.IsTimeLodaed = loaded;
        t.set_enabled(false);  // asks nothing: the test decides
    }

    static int diamonds() { return eng::prefs().get_int("diamond", 0); }

    platform::LocalServicesCore* core = nullptr;
    platform::LocalRemoteConfig* rc = nullptr;
    platform::LocalAnalytics* analytics = nullptr;
    FreeOffers* offers = nullptr;
    eng::GameObject* panel = nullptr;
    eng::GameObject* reward = nullptr;
    eng::InputField* field = nullptr;
    eng::Text* reward_text = nullptr;
};

TEST_F(OnlineStartTest, ADiamondCodePaysTwiceItsAmountOnceAndOnlyAsWritten) {
    serve({{"promo_code", "SPRING"}, {"promo_reward_amount", 500}, {"isDiamondPromo", true}});
    open([this](eng::World& w) { build_offers(w); });
    ASSERT_EQ(offers->promo_code, "SPRING");

    // The label gives the amount as the server sent it, 500, while 1000 diamonds are paid. After
    // the redemption "spring" still gets "Invalid Code", so the text is matched, case included,
    // before the redeemed mark is looked at.
    EXPECT_EQ(redeem("SPRING"), "+500 Diamonds");
    EXPECT_EQ(diamonds(), 1000);
    EXPECT_EQ(redeem("SPRING"), "Code Already Redeemed");
    EXPECT_EQ(redeem("spring"), "Invalid Code");
    EXPECT_EQ(diamonds(), 1000);
    EXPECT_EQ(eng::prefs().get_int("playerHasRedeemedPromoCode", 0), 1);

    // Each note shows for 2 s of game time.
    step_seconds(1.9f);
    // 1.9 s is still inside the note's 2 s; another 0.2 s makes 2.1 s and passes the end.
    EXPECT_TRUE(reward->active_self());
    step_seconds(0.2f);
    EXPECT_FALSE(reward->active_self());
}

TEST_F(OnlineStartTest, ACashCodePaysIntoTheStoredWallet) {
    // The cash is stored as text. A cash code pays its amount once and not twice as diamonds do:
    // 100 + 25000 = 25100.
    eng::prefs().set_string("MyCash", "100");
    serve({{"promo_code", "CASH25"}, {"promo_reward_amount", 25000}, {"isDiamondPromo", false}});
    open([this](eng::World& w) { build_offers(w); });
    EXPECT_EQ(redeem("CASH25"), "+$25,000");
    EXPECT_EQ(eng::prefs().get_string("MyCash", ""), "25100");
    EXPECT_EQ(diamonds(), 0);
}

TEST_F(OnlineStartTest, ANewCodeFromTheServerCanBeRedeemedOnceMore) {
    serve({{"promo_code", "SPRING"}, {"promo_reward_amount", 10}, {"isDiamondPromo", true}});
    open([this](eng::World& w) { build_offers(w); });
    redeem("SPRING");
    // A reward of 10 pays 20, and the second code brings the total to 40.
    ASSERT_EQ(diamonds(), 20);

    // The same code again from the server stays redeemed.
    rc->fetch();
    step();
    EXPECT_EQ(redeem("SPRING"), "Code Already Redeemed");

    serve({{"promo_code", "SUMMER"}, {"promo_reward_amount", 10}, {"isDiamondPromo", true}});
    rc->fetch();
    step();
    // The server's code is compared with the one stored under old_promo_code. A different code
    // replaces it and opens redemption again; the same code leaves the redeemed mark alone, as the
    // fetch above showed.
    EXPECT_EQ(eng::prefs().get_string("old_promo_code", ""), "SUMMER");
    EXPECT_EQ(redeem("SUMMER"), "+10 Diamonds");
    EXPECT_EQ(diamonds(), 40);
    // A later visit remembers the redemption.
    restart();
    // The new panel object remembers nothing itself, so the refusal has to come from the stored
    // prefs.
    open([this](eng::World& w) { build_offers(w); });
    EXPECT_EQ(redeem("SUMMER"), "Code Already Redeemed");
}

TEST_F(OnlineStartTest, WithoutAServerCodeThePanelAsksForTheConnection) {
    // The server's values are cached from an earlier run; only the server names a code.
    {
        // The inner scope closes the stream, so the text is in the file before a config installed
        // below reads it.
        std::ofstream cache(platform::LocalRemoteConfig::cache_file());
        cache << R"({"promo_code": "SPRING", "promo_reward_amount": 500, "isDiamondPromo": true})";
    }
    struct Case {
        const char* what;
        bool online;
        eng::Json served;
        std::string entered;
    };
    // Each case enters just the text that the cache or the server would give, or an empty one
    // where there is none, so a plain comparison would match. The panel has to turn it down before
    // comparing. The cached case runs first, while the file still holds what was written above,
    // since later server answers are cached too.
    const Case cases[] = {
        {"cached values", false, {}, "SPRING"},
        {"the server's 'Null'", true, {{"promo_code", "Null"}, {"promo_reward_amount", 5}}, "Null"},
        {"an empty code", true, {{"promo_code", ""}, {"promo_reward_amount", 5}}, ""},
        {"no code key", true, {{"promo_reward_amount", 5}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new config carries no script over from the case before. The prefs do carry over, so a
        // wrong payment would show in the later cases as well.
        rc = &platform::LocalRemoteConfig::install();
        if (c.online) serve(c.served);
        else core->set_state(false, false);
        open([this](eng::World& w) { build_offers(w); });
        EXPECT_EQ(redeem(c.entered), "Check Internet Connection");
        EXPECT_EQ(diamonds(), 0);
        EXPECT_EQ(eng::prefs().get_int("playerHasRedeemedPromoCode", 0), 0);
    }
}

TEST_F(OnlineStartTest, OpenPanelTogglesThePanel) {
    open([this](eng::World& w) { build_offers(w); });
    // build_offers() leaves the panel hidden, so two calls pass through both states.
    offers->OpenPanel();
    EXPECT_TRUE(panel->active_self());
    offers->OpenPanel();
    EXPECT_FALSE(panel->active_self());
}

TEST_F(OnlineStartTest, TheNoticeFollowsTheNewestVersionAsText) {
    eng::Settings::instance().set_for_test("version_text", "1.0");
    struct Case {
        const char* latest;  // nullptr: no key in the document
        bool shown_before, shown_after;
    };
    // The notice shows when the running version sorts before the latest one. In "1.0" and "10.0"
    // the first characters are equal and '.' sorts before '0', so it shows. An empty or missing
    // version sorts before everything and hides it. "Null" keeps whatever state there was, which
    // takes two cases to see, one from each state.
    const Case cases[] = {
        {"1.0", true, false},   // the running version
        {"1.1", false, true},   // a later one
        {"0.9", true, false},
        {"10.0", false, true},  // compared as text: "1.0" sorts before "10.0"
        {"Null", true, true},   // unchanged
        {"Null", false, false},
        {"", true, false},      // an empty version hides it
        {nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest ? c.latest : "(none)");
        eng::GameObject* notice = nullptr;
        GameUpdate* update = nullptr;
        open([&](eng::World& w) {
            network_time(w, true);
            update = &add_update(w, notice);
        });
        // The running version has to be read and the component's own fetch answered before the
        // test sets the notice by hand, or that earlier result could still change it.
        ASSERT_TRUE(step_until([&] { return update->currentGameVersion == "1.0"; }, 10));
        step();
        notice->set_active(c.shown_before);
        serve(c.latest ? eng::Json{{"newGameVersion", c.latest}} : eng::Json::object());
        rc->fetch();
        step();
        EXPECT_EQ(notice->active_self(), c.shown_after);
    }
}

TEST_F(OnlineStartTest, TheNoticeFollowsCachedAndDefaultResultsToo) {
    eng::Settings::instance().set_for_test("version_text", "1.0");
    eng::GameObject* notice = nullptr;
    serve({{"newGameVersion", "2.0"}});
    open([&](eng::World& w) {
        network_time(w, true);
        add_update(w, notice);
    });
    ASSERT_TRUE(step_until([&] { return notice->active_self(); }, 10));
    // Offline, the cache answers with the server's last values: still shown.
    core->set_offline(true);
    rc->fetch();
    step();
    EXPECT_TRUE(notice->active_self());

    // A failed read with nothing cached: the defaults have no version, and the notice goes.
    std::filesystem::remove(platform::LocalRemoteConfig::cache_file());
    // Back online, so the scripted failure decides this fetch and not the offline state. The
    // config is installed after the cache file is gone, which leaves it no earlier values to
    // answer with.
    core->set_offline(false);
    rc = &platform::LocalRemoteConfig::install();
    rc->script_failure();
    GameUpdate* update = nullptr;
    open([&](eng::World& w) { update = &add_update(w, notice); });
    // Turned on by hand so that the result has something to hide.
    notice->set_active(true);
    ASSERT_TRUE(step_until([&] { return rc->fetch_calls().size() == 1; }, 10));
    step();
    EXPECT_FALSE(notice->active_self());
}

TEST_F(OnlineStartTest, WithoutNetworkTimeTheFetchIsAskedOfACoreNeverStarted) {
    serve({{"newGameVersion", "2.0"}});
    // Undoes the signed-in state that serve() set, while the document stays scripted. Had the
    // server's answer been used, latestGameVersion would read "2.0".
    core->set_state(false, false);
    eng::GameObject* notice = nullptr;
    GameUpdate* update = nullptr;
    open([&](eng::World& w) {
        network_time(w, false);
        update = &add_update(w, notice);
    });
    EXPECT_TRUE(core->calls().empty());
    // Exactly one fetch is asked, with empty attributes, although the core has seen neither an
    // initialize nor a sign-in.
    ASSERT_EQ(rc->fetch_calls().size(), 1u);
    EXPECT_TRUE(rc->fetch_calls()[0].user_attributes.empty());
    EXPECT_TRUE(rc->fetch_calls()[0].app_attributes.empty());
    step();
    // Nothing counts as the server's: the default document has no newer version.
    EXPECT_EQ(update->latestGameVersion, "");
    EXPECT_FALSE(notice->active_self());
    EXPECT_EQ(update->initialization(), GameUpdate::Step::Idle);
}

TEST_F(OnlineStartTest, WithNetworkTimeTheCoreStartsAndSignsInBeforeTheFetch) {
    serve({{"newGameVersion", "2.0"}});
    eng::Settings::instance().set_for_test("version_text", "1.0");
    struct Case {
        bool signed_in, offline;
        std::vector<std::string> calls;
        bool fetched;
    };
    // A core already signed in is not asked to sign in again. A sign-in that fails ends the start
    // without a fetch.
    const Case cases[] = {
        {false, false, {"initialize", "sign_in_anonymously"}, true},
        {true, false, {"initialize"}, true},
        {false, true, {"initialize", "sign_in_anonymously"}, false},  // the sign-in fails
    };
    for (const Case& c : cases) {
        // The call lists are compared whole, so each case needs a core and a config that have
        // recorded nothing yet.
        core = &platform::install_local_services_core();
        core->set_state(c.signed_in, c.signed_in);
        core->set_offline(c.offline);
        rc = &platform::LocalRemoteConfig::install();
        rc->script_document({{"newGameVersion", "2.0"}});
        eng::GameObject* notice = nullptr;
        GameUpdate* update = nullptr;
        open([&](eng::World& w) {
            network_time(w, true);
            update = &add_update(w, notice);
        });
        step_until([&] { return update->initialization() == GameUpdate::Step::Done ||
                                update->initialization() == GameUpdate::Step::Failed; },
                   10);
        // Two more frames let the answer reach the notice, and in the failing case they give a
        // stray fetch time to be counted.
        step(2);
        EXPECT_EQ(core->calls(), c.calls);
        EXPECT_EQ(rc->fetch_calls().size(), c.fetched ? 1u : 0u);
        EXPECT_EQ(notice->active_self(), c.fetched);  // the server's "2.0"
        EXPECT_EQ(update->currentGameVersion, c.fetched ? "1.0" : "");
    }
}

TEST_F(OnlineStartTest, EveryLiveSubscriberHearsEveryFetchAndADestroyedOneNone) {
    eng::Settings::instance().set_for_test("version_text", "1.0");
    // "1.0" equals the running version, so both notices are hidden before the second document
    // arrives.
    serve({{"newGameVersion", "1.0"}, {"promo_code", "A"}});
    eng::GameObject *first = nullptr, *second = nullptr;
    GameUpdate* leaving = nullptr;
    open([&](eng::World& w) {
        network_time(w, false);
        add_update(w, first, "First");
        leaving = &add_update(w, second, "Second");
        build_offers(w);
    });
    step();
    const std::size_t subscribers = rc->subscribers();
    // Two updates and the offers panel, one subscription each.
    ASSERT_EQ(subscribers, 3u);
    // Only the component's object goes. Its notice is a separate object and stays, so it can still
    // show whether anything reached it. The count is read a frame later, once the destruction has
    // taken effect.
    eng::destroy(leaving->game_object());
    step();
    EXPECT_EQ(rc->subscribers(), 2u);

    // Asked by someone else: the notice and the panel both hear it; the one gone does not.
    serve({{"newGameVersion", "3.0"}, {"promo_code", "B"}});
    rc->fetch();
    step();
    EXPECT_TRUE(first->active_self());
    EXPECT_FALSE(second->active_self());
    EXPECT_EQ(offers->promo_code, "B");
}

TEST_F(OnlineStartTest, AnalyticsStartsOnceTheCoreIsUp) {
    AnalyticsInit* init = nullptr;
    open([&](eng::World& w) { init = &w.create("AnalyticsInit").add_component<AnalyticsInit>(); });
    // The whole list is compared, so this also says that no sign-in was asked.
    EXPECT_EQ(core->calls(), std::vector<std::string>{"initialize"});
    EXPECT_FALSE(analytics->is_collecting());  // the core answers at the end of the first frame
    step(2);
    EXPECT_TRUE(core->is_initialized());
    EXPECT_TRUE(analytics->is_collecting());
    // Called directly, on top of what the start-up did; the log then holds two entries in all.
    init->AskForConsent();
    EXPECT_EQ(analytics->calls().size(), 2u);
}

}  // namespace
