// Small menu components: the language buttons, the help panel, the external links and their
// one-time rewards, the menu jet, the button press animation, the tab colours and the radial wipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/wallet/gmaster.h"
#include "campaign/menu/button_animation.h"
#include "campaign/menu/help_button.h"
#include "campaign/menu/locale_selector.h"
#include "campaign/menu/menu_jet.h"
#include "campaign/menu/open_links.h"
#include "campaign/menu/radial_mask_shader_controller.h"
#include "campaign/menu/tabs_button.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/store/store_manager.h"
#include "engine/backends/app.h"
#include "engine/base/localization.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/audio_source.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/ui/ui_build.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"
#include "tests/campaign/click_sound.h"

namespace {

using eng::GameObject;
using eng::Vec3;

constexpr int kScene = 900;

class MenuTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Statics that outlive a test. Zeroing them also sets the wallet in memory apart from the
        // stored one, which the reward test relies on.
        Gmaster::cash = eng::Money(0);
        StoreManager::diamond = 0;
        HelpButton::helpPanelState = 0;
        // Stands in for the browser: each address is recorded and reported as opened. The lambda
        // holds this, so TearDown has to put the previous opener back before the fixture dies.
        previous_opener_ = eng::set_url_opener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        eng::set_url_opener(std::move(previous_opener_));
        eng::Settings::instance().clear_for_test();
        HeadlessTest::TearDown();
    }

    // Builds a scene with the click sound and whatever `fill` adds, and starts it.
    void start_scene(std::function<void(eng::World&)> fill) {
        // fill is copied into the builder, but the references it captured still point at the
        // test's locals, which must live as long as the scene can be built.
        world().scenes().add(kScene, "Settings", [fill](eng::World& w) {
            ordinary_click(w);
            fill(w);
        });
        load_scene(kScene);
        step();
    }

    std::vector<std::string> opened;

private:
    eng::UrlOpener previous_opener_;
};

// ---------------------------------------------------------------- language

class LocaleTest : public MenuTest {
protected:
    // Points the localization at a temporary folder with three empty languages, so the test does
    // not depend on the shipped ones.
    void SetUp() override {
        MenuTest::SetUp();
        saved_assets_ = eng::paths::assets_dir();
        std::filesystem::create_directories(assets_.path() / "locales");
        for (const char* code : {"en", "de", "fr"})
            std::ofstream(assets_.path() / "locales" / (std::string(code) + ".json"))
                << R"({"tables": {}})";
        // The folder must be set before load, which reads it. Subscribing comes last, so that
        // choosing English here is not counted in changes.
        eng::paths::set_assets_dir(assets_.path());
        auto& loc = eng::Localization::instance();
        loc.load();
        loc.set_current("en");
        token_ = loc.subscribe([this] { ++changes; });
    }
    void TearDown() override {
        auto& loc = eng::Localization::instance();
        // The callback holds this, so it has to go before the fixture does, and before the
        // language is set back below.
        loc.unsubscribe(token_);
        eng::paths::set_assets_dir(saved_assets_);
        loc.load();
        loc.set_current("en");
        MenuTest::TearDown();
    }

    int changes = 0;

private:
    testing_support::TempDir assets_;
    std::filesystem::path saved_assets_;
    int token_ = 0;
};

TEST_F(LocaleTest, TwoQuickTapsChangeOnceAndAPositionOutsideTheListSelectsNothing) {
    eng::Ref<LocaleSelector> selector;
    start_scene([&](eng::World& w) { selector = &w.create("Locale").add_component<LocaleSelector>(); });
    const auto& languages = eng::Localization::instance().languages();
    ASSERT_EQ(languages.size(), 3u);

    // A change takes a few frames and active guards them, so the tap on 2 in the same frame is
    // dropped rather than queued: one notification, and language 1 wins.
    selector->ChangeLocale(1);
    selector->ChangeLocale(2);  // dropped while the first is in progress
    EXPECT_TRUE(selector->active);
    step(3);
    EXPECT_FALSE(selector->active);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(eng::Localization::instance().current(), languages[1].code);

    // With three languages the valid positions are 0 to 2, so 3 is the first one past the end. The
    // guard must be down again after a bad position, or later taps would be dropped.
    for (int outside : {3, -1, 1000}) {
        SCOPED_TRACE(outside);
        selector->ChangeLocale(outside);
        step(3);
        EXPECT_FALSE(selector->active) << "the guard clears";
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(eng::Localization::instance().current(), languages[1].code);
    }

    selector->ChangeLocale(2);  // the next tap works
    step(3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(eng::Localization::instance().current(), languages[2].code);

    // Hidden mid-change: the change ends with it, and the buttons work when shown again.
    selector->ChangeLocale(0);
    selector->game_object().set_active(false);
    selector->game_object().set_active(true);
    // Language 2 is current here. Had the hidden change left active set, this tap would be dropped
    // and language 2 would stay.
    selector->ChangeLocale(0);
    step(3);
    EXPECT_EQ(eng::Localization::instance().current(), languages[0].code);
}

// ---------------------------------------------------------------- help panel

TEST_F(MenuTest, HelpPanelStartsHiddenAndFollowsTheStoredState) {
    // Written before the scene starts, so the hidden panel and the stored 0 below both come from
    // the component's start-up.
    eng::prefs().set_int("helpPanelState", 1);  // left shown by the last visit
    eng::Ref<HelpButton> help;
    start_scene([&](eng::World& w) {
        GameObject& panel = w.create("HelpPanel");
        help = &w.create("Help").add_component<HelpButton>();
        help->helpPanel = panel;
    });
    GameObject& panel = *world().find("HelpPanel", true);
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(eng::prefs().get_int("helpPanelState", -1), 0);

    // The stored state changes at once and the panel follows in the next frame, hence the step
    // before each look at it.
    help->helpPanelControl();
    EXPECT_EQ(eng::prefs().get_int("helpPanelState", -1), 1);
    step();
    EXPECT_TRUE(panel.active_self());
    help->helpPanelControl();
    EXPECT_EQ(eng::prefs().get_int("helpPanelState", -1), 0);
    step();
    EXPECT_FALSE(panel.active_self());
    EXPECT_FALSE(world().find("Click")->get_component<eng::AudioSource>()->is_playing())
        << "no click sound";

    // Another value leaves the panel as it is and the button does nothing.
    panel.set_active(true);
    // The state 7 is neither shown nor hidden. The panel was switched on by hand first, so an
    // update that took 7 for hidden would be seen.
    eng::prefs().set_int("helpPanelState", 7);
    step();
    EXPECT_TRUE(panel.active_self());
    help->helpPanelControl();
    step();
    EXPECT_EQ(eng::prefs().get_int("helpPanelState", -1), 7);
    EXPECT_TRUE(panel.active_self());
}

// ---------------------------------------------------------------- links

TEST_F(MenuTest, EachLinkOpensItsAddressAndPaysItsRewardOnce) {
    struct Case {
        const char* name;
        void (OpenLinks::*open)();
        const char* setting;
        const char* flag;
        int preset_flag;  // -1: nothing stored
        int cash, diamonds;
    };
    // The store pays 50000 cash and the next five links 50 diamonds each. TikTok's stored 0 counts
    // as unpaid, just as a missing value does.
    const std::vector<Case> cases = {
        {"store", &OpenLinks::OpenQuelmarotPlayStore, "links.store_page", "isQuelmarotClicked",
         -1, 50000, 0},
        {"youtube", &OpenLinks::OpenYoutubePage, "links.youtube", "isYoutubeClicked", -1, 0, 50},
        {"tiktok", &OpenLinks::OpenTiktokPage, "links.tiktok", "isTiktokClicked", 0, 0, 50},
        {"facebook", &OpenLinks::OpenFaceBookPage, "links.facebook", "isFaceBookClicked", -1, 0,
         50},
        {"instagram", &OpenLinks::OpenInstagramPage, "links.instagram", "isInstagramClicked", -1,
         0, 50},
        {"twitter", &OpenLinks::OpenTwitterPage, "links.twitter", "isTwitterClicked", -1, 0, 50},
        // Any value but 0 counts as already paid.
        {"discord", &OpenLinks::OpenDiscordServer, "links.discord", "isDiscordClicked", 2, 0, 0},
    };
    eng::Ref<OpenLinks> links;
    start_scene([&](eng::World& w) { links = &w.create("Links").add_component<OpenLinks>(); });

    // The update button opens the store page and never pays, on a fresh profile too.
    const std::string store = eng::Settings::instance().get_string("links.store_page");
    links->UpdateGame();
    links->UpdateGame();
    EXPECT_EQ(opened, (std::vector<std::string>{store, store}));
    // The fallbacks "none" and -1 come back, which shows that neither key was written.
    EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), "none");
    EXPECT_EQ(eng::prefs().get_int("isQuelmarotClicked", -1), -1);

    // The wallet on screen has not read the profile: the reward adds to what is stored.
    eng::prefs().set_string("MyCash", "125000");
    eng::prefs().set_int("diamond", 7);
    std::vector<std::string> addresses;
    long long cash = 125000;
    int diamonds = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.preset_flag >= 0) eng::prefs().set_int(c.flag, c.preset_flag);
        std::string address = eng::Settings::instance().get_string(c.setting);
        EXPECT_EQ(address.rfind("https://example.org/", 0), 0u) << "a neutral placeholder";
        addresses.push_back(address);
        for (int time = 0; time < 2; ++time) {
            opened.clear();
            (links.get()->*c.open)();
            if (time == 0) {
                cash += c.cash;
                diamonds += c.diamonds;
            }
            EXPECT_EQ(opened, std::vector<std::string>{address}) << "opens every time";
            EXPECT_EQ(eng::prefs().get_string("MyCash", ""), std::to_string(cash));
            EXPECT_EQ(eng::prefs().get_int("diamond", -1), diamonds);
            // Compared just where diamonds are paid: in the store case the profile holds 7, while
            // SetUp put the static at 0.
            if (c.diamonds) {
                EXPECT_EQ(StoreManager::diamond, diamonds);
            }
            // An unpaid link ends with flag 1; the 2 preset for Discord is kept as it was.
            EXPECT_EQ(eng::prefs().get_int(c.flag, -1), c.preset_flag > 0 ? c.preset_flag : 1);
        }
    }
    // unique drops equal neighbours, so the list is sorted first; getting its old end back means
    // nothing was dropped.
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::unique(addresses.begin(), addresses.end()), addresses.end())
        << "seven different addresses";
}

TEST_F(MenuTest, OnlyWebAddressesFromTheSettingsLeaveTheGame) {
    eng::Ref<OpenLinks> links;
    start_scene([&](eng::World& w) { links = &w.create("Links").add_component<OpenLinks>(); });
    // The file address must not reach the opener, while the plain http one must. Both links still
    // pay, so two rewards of 50 make the 100 checked below.
    eng::Settings::instance().set_for_test("links.youtube", "file:///etc/passwd");
    eng::Settings::instance().set_for_test("links.tiktok", "http://example.org/clips");
    links->OpenYoutubePage();
    links->OpenTiktokPage();
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.org/clips"});
    // The reward does not hang on the browser: it is paid before the link opens.
    EXPECT_EQ(eng::prefs().get_int("diamond", -1), 100);
}

// ---------------------------------------------------------------- menu jet

TEST_F(MenuTest, JetFliesSixteenSecondsThenAFreshCopyTakesOverWithNoStaleCalls) {
    start_scene([](eng::World& w) {
        GameObject& jet = w.create("Jet");
        jet.transform().set_position(Vec3{-30, 2, 0});
        // The tilt separates the jet's own x axis from the world's, so flying along the wrong one
        // would show up in the across check.
        jet.transform().set_euler({0, 0, 30});
        auto& noise = jet.add_component<eng::AudioSource>("jet_flyby");
        noise.play_on_awake = true;
        noise.set_enabled(false);  // the jet turns its own noise on
        jet.add_component<MenuJet>();
    });
    auto jets = [&] {
        std::vector<GameObject*> out;
        // A jet marked for destruction is skipped, so that at the handover the old one is not
        // counted beside its copy.
        world().for_each_object([&](GameObject& o) {
            if (o.get_component<MenuJet>() && !o.destroy_requested()) out.push_back(&o);
        });
        return out;
    };
    eng::Ref<GameObject> jet = jets().front();
    auto noise_on = [](GameObject& o) { return o.get_component<eng::AudioSource>()->enabled(); };
    EXPECT_TRUE(noise_on(*jet));

    // Each physics step: 0.09 to 0.18 along the jet's own x axis.
    const Vec3 axis = jet->transform().right();
    Vec3 last = jet->transform().position();
    const double first_step = world().time();
    for (int frame = 0; frame < 120; ++frame) {
        step();
        Vec3 now = jet->transform().position();
        Vec3 d{now.x - last.x, now.y - last.y, now.z - last.z};
        // along is the move projected on the flight axis; across is the part at right angles to
        // it, taken with the axis turned by 90 degrees, (-y, x).
        float along = d.x * axis.x + d.y * axis.y;
        float across = d.x * -axis.y + d.y * axis.x;
        // A frame need not hold exactly one physics step, so the count is estimated with 0.135,
        // the middle of 0.09 and 0.18. Moves of 0.09 and 0.18 give 0.67 and 1.33, both rounded to
        // 1; no move gives 0 steps and limits of 0.
        float steps = std::round(along / 0.135f);
        EXPECT_GE(along, 0.09f * steps - 1e-4f);
        EXPECT_LE(along, 0.18f * steps + 1e-4f);
        EXPECT_NEAR(across, 0, 1e-4f);
        last = now;
    }
    ASSERT_TRUE(step_until([&] { return world().time() >= first_step + 10.1; }));
    EXPECT_FALSE(noise_on(*jet)) << "the noise stops after 10 s";

    // The Ref turns empty once the jet is destroyed, which marks the handover 16 s after the
    // start, with 0.1 s allowed for whole frames.
    ASSERT_TRUE(step_until([&] { return !jet; }));
    const double restart = world().time();
    EXPECT_NEAR(restart, first_step + 16.0, 0.1);
    ASSERT_EQ(jets().size(), 1u);
    eng::Ref<GameObject> copy = jets().front();
    step();
    // The copy does not start where the scene placed the first jet. One frame has passed, so x
    // gets 0.8 of room, a little above the 0.72 that four steps of 0.18 could cover.
    EXPECT_GE(copy->transform().position().x, -38.8f);
    EXPECT_GE(copy->transform().position().y, 0.9f);
    EXPECT_LE(copy->transform().position().y, 3.2f);
    EXPECT_LT(copy->transform().position().x, -38.8f + 0.2f * 4);
    EXPECT_NEAR(copy->transform().euler().z, 30, 1e-3);
    EXPECT_TRUE(noise_on(*copy)) << "the copy's noise plays again";

    // None of the old jet's hundreds of requests survives it: the copy flies its own 16 s.
    ASSERT_TRUE(step_until([&] { return world().time() >= restart + 15.8; }));
    EXPECT_TRUE(copy);
    EXPECT_FALSE(noise_on(*copy));
    EXPECT_EQ(jets().size(), 1u);
    ASSERT_TRUE(step_until([&] { return !copy; }, 60));
    EXPECT_NEAR(world().time(), restart + 16.0, 0.1);
    // The copy in turn leaves exactly one successor, so the cycle neither stops nor multiplies.
    EXPECT_EQ(jets().size(), 1u);
}

// ---------------------------------------------------------------- button press

TEST_F(MenuTest, PressShrinksTheButtonAndBouncesItBackAndStopsWithIt) {
    eng::Ref<eng::Button> button;
    start_scene([&](eng::World& w) {
        GameObject& canvas = eng::ui::make_canvas(w, "Canvas");
        GameObject& b = eng::ui::make_button(canvas, "Play", "PLAY",
                                             eng::ui::at(eng::ui::kCenter, {}, {200, 80}));
        // Neither uniform nor 1 in x and y, so a press that returned to a fixed scale instead of
        // the button's own would fail.
        b.transform().set_local_scale({1.5f, 1.2f, 1});
        b.add_component<ButtonAnimation>();
        button = b.get_component<eng::Button>();
    });
    eng::Transform& t = button->transform();
    ASSERT_TRUE(button->click());
    float smallest = 10;
    for (int frame = 0; frame < 30; ++frame) {
        step();
        smallest = std::min(smallest, t.local_scale().x);
        // Frame 5 is the sixth step, 6 / 60 = 0.1 s. x goes from 1.5 to 1.3, and an in-out curve
        // reaches its middle value at half time: 1.4. The whole loop runs 0.5 s, which leaves room
        // for the bounce back.
        if (frame == 5) {
            EXPECT_NEAR(t.local_scale().x, 1.4f, 0.04f) << "in-out: halfway at 0.1 s";
        }
    }
    EXPECT_NEAR(smallest, 1.3f, 1e-4f);
    // Back to its own size, which was not uniform.
    EXPECT_NEAR(t.local_scale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(t.local_scale().y, 1.2f, 1e-5f);
    EXPECT_NEAR(t.local_scale().z, 1.0f, 1e-5f);
    EXPECT_EQ(world().tweens().active_count(), 0u);

    // Destroyed mid-press: its tweens end with it, with no completion.
    ASSERT_TRUE(button->click());
    // Six frames are halfway through the shrink, so a tween is still running when the button goes.
    step(6);
    EXPECT_GT(world().tweens().active_count(), 0u);
    eng::destroy(button->game_object());
    step();
    EXPECT_EQ(world().tweens().active_count(), 0u);
    // Runs on past the time the press would have taken, so a leftover completion would fire here,
    // on a destroyed button.
    step(30);
}

// ---------------------------------------------------------------- tabs

TEST_F(MenuTest, SelectedTabIsWhiteOnVioletAndTheOthersGrayOnDark) {
    std::vector<eng::Ref<TabsButton>> tabs;
    start_scene([&](eng::World& w) {
        GameObject& canvas = eng::ui::make_canvas(w, "Canvas");
        std::vector<eng::Ref<GameObject>> strip;
        for (int i = 0; i < 3; ++i) {
            GameObject& tab = eng::ui::make_button(canvas, "Tab" + std::to_string(i), "TAB",
                                                   eng::ui::at(eng::ui::kTop, {i * 120.0f, 0}, {100, 40}));
            tabs.push_back(&tab.add_component<TabsButton>());
            strip.push_back(tab);
        }
        // Assigned after the loop, because the strip is complete only then; each tab gets the same
        // full list.
        for (auto& t : tabs) t->tab_buttons = strip;
    });
    eng::Color violet, dark;
    ASSERT_TRUE(eng::Color::parse_hex("#764FFD", violet));
    ASSERT_TRUE(eng::Color::parse_hex("#181037", dark));
    const eng::Color gray{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(tabs[0]->selected_color, violet);
    EXPECT_EQ(tabs[0]->deselected_color, dark);

    // The order makes tabs 1 and 2 give up the selected colours after having worn them, not just
    // keep the dark ones.
    for (int selected : {1, 2, 0}) {
        SCOPED_TRACE(selected);
        tabs[size_t(selected)]->SelectButton();
        // The scene does not set this number, so the component has to work out its own place.
        EXPECT_EQ(tabs[size_t(selected)]->tab_button_number, selected);
        for (int i = 0; i < 3; ++i) {
            GameObject& tab = tabs[size_t(i)]->game_object();
            EXPECT_EQ(tab.get_component<eng::Image>()->color, i == selected ? violet : dark) << i;
            EXPECT_EQ(eng::ui::label_of(tab)->color, i == selected ? eng::Color::white() : gray)
                << i;
            // The flag stays false for the selected tab as well; the colours are what tells it
            // apart here.
            EXPECT_FALSE(tabs[size_t(i)]->isSelected) << i;
        }
    }
}

// ---------------------------------------------------------------- radial wipe

TEST_F(MenuTest, RadialWipeRunsFromOneToZeroThenToTwoOnThisSpriteOnly) {
    start_scene([](eng::World& w) {
        for (const char* name : {"Wiped", "Other"}) {
            GameObject& o = w.create(name);
            auto& r = o.add_component<eng::SpriteRenderer>("badge");
            // The mask is given as the name of the float that drives it. Both sprites carry the
            // property, but the controller is wired to one of them.
            r.radial_mask = "_RemovedSegment";
            r.set_float("_RemovedSegment", 0);
        }
        auto& c = w.create("Wipe").add_component<RadialMaskShaderController>();
        c.radialImage = *w.find("Wiped");
    });
    auto& wiped = *world().find("Wiped")->get_component<eng::SpriteRenderer>();
    auto& other = *world().find("Other")->get_component<eng::SpriteRenderer>();
    // The fallback -1 lies outside the 0 to 2 range, so a missing value cannot pass for a real
    // one.
    auto value = [&] { return wiped.get_float("_RemovedSegment", -1); };

    // Read after start_scene's own frame, hence the check for at least 0.9 rather than exactly 1.
    // From here index i is i frames on, at 60 a second.
    std::vector<float> seen{value()};
    for (int frame = 0; frame < 90; ++frame) {
        step();
        seen.push_back(value());
        EXPECT_EQ(other.get_float("_RemovedSegment", -1), 0) << "the other sprite keeps its own";
    }
    EXPECT_GE(seen[0], 0.9f) << "starts at 1";
    // Down to 0 at 0.5 s (default easing: a quarter left halfway), then up to 2 at 1 s.
    EXPECT_NEAR(seen[15], 0.25f, 0.08f);
    // Looks for an exact 0, so the first leg has to land on its end value before the second
    // starts. Index 30 is 0.5 s.
    auto zero = std::find(seen.begin(), seen.end(), 0.0f);
    ASSERT_NE(zero, seen.end());
    EXPECT_NEAR(double(zero - seen.begin()), 30, 2);
    EXPECT_TRUE(std::is_sorted(seen.begin(), zero, std::greater<>()));
    EXPECT_TRUE(std::is_sorted(zero, seen.end()));
    // Halfway through the second leg three quarters of the way from 0 to 2 are done: 2 * 0.75 =
    // 1.5.
    EXPECT_NEAR(*(zero + 15), 1.5f, 0.15f);
    EXPECT_FLOAT_EQ(seen.back(), 2.0f);
    EXPECT_EQ(world().tweens().active_count(), 0u);
}

TEST_F(MenuTest, RadialMaskRemovesAWedgeClockwiseFromTheTop) {
    start_scene([](eng::World& w) { w.create("Badge").add_component<eng::SpriteRenderer>("badge"); });
    eng::SpriteRenderer& r = *world().find("Badge")->get_component<eng::SpriteRenderer>();
    // Unlike what the mask produces, so the first check shows the fill fields at work and the
    // later ones show that a mask name overrides them.
    r.fill_method = eng::FillMethod::Horizontal;
    r.fill_amount = 0.3f;
    EXPECT_EQ(r.drawn_fill().method, eng::FillMethod::Horizontal) << "no mask: the fill fields";
    r.radial_mask = "_RemovedSegment";
    struct Case {
        float value, shown;
    };
    // What is shown is 1 minus the value, held between 0 and 1: 0.25 leaves 0.75, 1.5 gives -0.5
    // and so 0, -0.5 gives 1.5 and so 1. NaN counts as nothing removed.
    for (Case c : {Case{1, 0}, Case{0.25f, 0.75f}, Case{0, 1}, Case{1.5f, 0}, Case{2, 0},
                   Case{-0.5f, 1}, Case{NAN, 1}}) {
        SCOPED_TRACE(c.value);
        r.set_float("_RemovedSegment", c.value);
        eng::SpriteFill f = r.drawn_fill();
        EXPECT_EQ(f.method, eng::FillMethod::Radial360);
        EXPECT_FLOAT_EQ(f.amount, c.shown);
        EXPECT_EQ(f.origin, 2);  // the top
        EXPECT_FALSE(f.clockwise) << "what stays runs the other way, so the wedge grows clockwise";
    }
}

}  // namespace
