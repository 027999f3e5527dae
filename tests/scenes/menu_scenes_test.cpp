// The menu screens as a player meets them: each builds inside the margins with texts from the
// tables, each button reaches its screen 0.3 s after the click with its click sound, the hint
// toggles, the sound switch and the menu music carry across screens and battles, and the nations
// open with the player's level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/events/event_manager.h"
#include "battle/wallet/gmaster.h"
#include "campaign/levels/nations_manager.h"
#include "campaign/menu/help_button.h"
#include "campaign/sound/music.h"
#include "campaign/store/store_manager.h"
#include "engine/backends/app.h"
#include "engine/base/json.h"
#include "engine/base/localization.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "game/profile.h"
#include "harness/autoplay.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::AudioSource;
using eng::GameObject;
namespace scene = ids::scene;

// These are the screens the margin and text test walks. The nations' own level screens and the
// battles are not in it, so a new menu screen gets those checks only once its index is added here.
constexpr int kMenuScenes[] = {scene::kMenu,         scene::kLevels,   scene::kArsenal,
                               scene::kMissionStats, scene::kSettings, scene::kStore,
                               scene::kRageMode};

// Tests enter a screen through open(), reach its objects by name through find() and judge sounds
// by tag through playing(). The link recorder and the time scale are shared by the whole process,
// which is why the set-up and the tear-down have to stay a matched pair.
class MenuScenes : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
        mark_tutorials_shown();  // the battle's first-time panels would freeze it
        // The recorder stands in for the real opener, so a link click launches no browser.
        // Returning true reports the page as opened. The lambda holds this fixture's address, so
        // it must not stay installed after the test ends.
        previous_opener_ = eng::set_url_opener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The old opener goes back first, while the fixture that the recorder points to still exists.
    // The time scale is static, so a value left behind by a paused or slowed scene would otherwise
    // carry into the next test's steps.
    void TearDown() override {
        eng::set_url_opener(std::move(previous_opener_));
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }


    // A failed ASSERT leaves only this helper, not the test that called it, so the caller runs on
    // with whichever scene is active. The index is printed to tell which load failed.
    void open(int index) {
        ASSERT_TRUE(load_scene(index)) << index;
        step(2);  // starts, and the passes that wait 0 s
    }
    // The object of this name; the test stops where it is missing.
    GameObject& find(std::string_view name, bool inactive = false) {
        // The ASSERT macros work only in functions that return void, so a missing object is
        // reported by throwing. GoogleTest turns the exception into a failure that carries the
        // name.
        GameObject* o = world().find(name, inactive);
        if (!o) throw std::runtime_error("no object " + std::string(name));
        return *o;
    }
    // False covers both a missing object and a silent one. An object with the tag has to carry an
    // AudioSource, because the component is used without a check.
    bool playing(std::string_view tag) {
        GameObject* o = world().find_with_tag(tag);
        return o && o->get_component<AudioSource>()->is_playing();
    }
    // Null means that no active object has the tag, which is how the music test recognises the
    // silence of a battle.
    eng::GameObject* active_music() { return world().find_with_tag("Music"); }

    // Addresses in the order of the clicks. The link test clears it before each click so that the
    // size counts one click alone.
    std::vector<std::string> opened;
    // Holds the opener that was in place before the test, until TearDown moves it back.
    eng::UrlOpener previous_opener_;
};

// ------------------------------------------------------------------------ every screen

TEST_F(MenuScenes, EachScreenKeepsItsControlsInsideTheMarginsWithTextsFromTheTables) {
    profile::set(keys::PlayerLevel, 20);  // every nation open, so no label is a lock
    for (int index : kMenuScenes) {
        SCOPED_TRACE(scene::name(index));
        open(index);
        EXPECT_EQ(world().active_scene_name(), scene::name(index));
        // Both click sounds have to exist on every screen in the list, because the navigation test
        // looks them up by these tags right after a click.
        EXPECT_NE(world().find_with_tag(ids::tag::kButtonSound1), nullptr);
        EXPECT_NE(world().find_with_tag(ids::tag::kButtonSound2), nullptr);
        int buttons = 0;
        // A return inside this lambda, also the one hidden in ASSERT_NE, ends the check of one
        // object only, and the walk goes on with the next.
        world().for_each_object([&](GameObject& o) {
            // Hidden panels are passed over, so their layout and texts are not checked here.
            if (!o.active_in_hierarchy()) return;
            auto* rect = o.get_component<eng::UiRect>();
            if (!rect) return;
            // The weapons carousel's cards run past the margins inside their clipping view and
            // show the catalogue's names, as the Rage board's rows show players' names and XP;
            // the weapon panel's texts are written by Upgrades.
            bool carousel = false, weapon_panel = false;
            // The walk starts at the object itself and climbs to the root, so a flag is set
            // whether the name belongs to the object or to an ancestor at any depth.
            for (eng::Transform* t = &o.transform(); t; t = t->parent()) {
                const std::string& n = t->game_object().name();
                carousel = carousel || n == "Carousel" || n == "RageRankingRows";
                weapon_panel = weapon_panel || n == "WeaponPanel" || n == "BuyButton" ||
                               n == "EquipButton";
            }
            // Carousel and ranking rows skip both the margins and the texts, and are not counted
            // as buttons. Objects of the weapon panel still have to keep the margins and are let
            // off only the text lookup further down.
            if (carousel) return;
            const eng::Rect r = rect->screen_rect();
            const bool control = o.get_component<eng::Button>() != nullptr;
            auto* text = o.get_component<eng::Text>();
            if (control) ++buttons;
            // Only controls and visible texts are held to the margins, so backgrounds and other
            // pictures may reach the screen's edge.
            if (control || (text && !text->text().empty())) {
                EXPECT_GE(r.x, 32 - 0.5f) << o.name();
                EXPECT_GE(r.y, 32 - 0.5f) << o.name();
                // The canvas is 1280 by 720 with a margin of 32, and half a pixel is allowed for
                // rounding. A button at x 1100 that is 148 wide ends at 1248 and passes, while one
                // 150 wide ends at 1250, beyond 1248.5, and fails.
                EXPECT_LE(r.x + r.w, 1280 - 32 + 0.5f) << o.name();
                EXPECT_LE(r.y + r.h, 720 - 32 + 0.5f) << o.name();
            }
            if (!text || text->text().empty()) return;
            // Numbers the wallet and the mission board draw and the languages' own names are
            // not in the tables.
            const std::string parent =
                o.transform().parent() ? o.transform().parent()->game_object().name() : "";
            // So are the prices, rounds, power, mission numbers and Rage rewards that the screens
            // draw.
            const auto starts = [&](const char* prefix) { return o.name().rfind(prefix, 0) == 0; };
            // The prefix has to sit at the very start of the name, so "MissionScore2" is let off
            // but "OldMissionScore" is not. The parent is tested as well because the label inside
            // a language button has a name of its own.
            if (o.name() == "CashText" || o.name() == "DiamondText" || o.name() == "BuyText" ||
                o.name() == "AmmoText" || o.name() == "PowerText" || o.name() == "RewardText" ||
                starts("MissionScore") || starts("MissionReward") || starts("Language_") ||
                starts("RewardAmount") ||
                parent.rfind("Language_", 0) == 0 || weapon_panel)
                return;
            // A visible text that is not let off above must be bound to a table entry. A literal
            // typed into a screen fails here, with its name and wording in the message.
            auto* bound = o.get_component<eng::LocalizedText>();
            ASSERT_NE(bound, nullptr) << o.name() << ": \"" << text->text() << "\"";
            // This proves that the entry exists in English. It does not compare the entry with the
            // text on the screen.
            EXPECT_TRUE(eng::Localization::instance().has("en", bound->table(), bound->entry()))
                << bound->table() << "/" << bound->entry();
        });
        // Without this a screen that built nothing would pass, since the walk would meet no object
        // to check.
        EXPECT_GT(buttons, 0);
    }
}

// ---------------------------------------------------------------------------- navigation

TEST_F(MenuScenes, EachButtonReachesItsScreenAfterTheClickWithItsSound) {
    // Level 20 opens all seven nations, so the rows for the later ones click a button that can
    // answer.
    profile::set(keys::PlayerLevel, 20);
    struct Row {
        int from;
        const char* button;
        int to;                  // -1: the game quits
        std::string_view sound;  // the tag of the click sound it plays
    };
    const std::string_view s1 = ids::tag::kButtonSound1, s2 = ids::tag::kButtonSound2;
    const Row rows[] = {
        {scene::kMenu, "PlayButton", scene::kLevels, s2},
        {scene::kMenu, "SettingsButton", scene::kSettings, s1},
        {scene::kLevels, "BackButton", scene::kMenu, s2},
        {scene::kLevels, "USAButton", scene::kUsaLevels, s1},
        {scene::kLevels, "RussiaButton", scene::kRussiaLevels, s1},
        {scene::kLevels, "IsraelButton", scene::kIsraelLevels, s1},
        {scene::kLevels, "ChinaButton", scene::kChinaLevels, s1},
        {scene::kLevels, "UkraineButton", scene::kUkraineLevels, s1},
        {scene::kLevels, "DPRKButton", scene::kDprkLevels, s1},
        {scene::kLevels, "IranButton", scene::kIranLevels, s1},
        {scene::kLevels, "ArsenalButton", scene::kArsenal, s1},
        {scene::kLevels, "StoreButton", scene::kStore, s1},
        {scene::kLevels, "RageModeButton", scene::kRageMode, s1},
        {scene::kLevels, "RageButton", scene::kRage, s1},
        {scene::kArsenal, "BackButton", scene::kLevels, s1},
        {scene::kStore, "BackButton", scene::kLevels, s1},
        {scene::kRageMode, "BackButton", scene::kLevels, s1},
        {scene::kRageMode, "StartButton", scene::kRage, s1},
        {scene::kSettings, "BackButton", scene::kMenu, s2},
        {scene::kMissionStats, "MenuButton", scene::kMenu, s2},
        {scene::kMissionStats, "ContinueButton", scene::kLevels, s1},
        {scene::kMenu, "QuitButton", -1, s2},  // last: the run ends
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(scene::name(row.from)) + " " + row.button);
        // Both values differ from the 25 and 1000 expected after entering Rage, and they are set
        // again for each row. A Rage row can therefore pass only if its own click wrote them, not
        // because an earlier row did.
        GM::levelBeingPlayed = 1;
        GM::AttackTimer = 3;
        open(row.from);
        ASSERT_TRUE(click_button(row.button));
        // Read before any step, so the sound has to start within the click itself. Once the next
        // screen has loaded it would be too late to ask.
        EXPECT_TRUE(playing(row.sound));
        // The two waits stand on either side of the delay: after 0.25 s the old screen must still
        // be active, and after 0.35 s in all the new one must be.
        step_seconds(0.25f);
        EXPECT_EQ(world().active_scene_index(), row.from) << "not before 0.3 s";
        EXPECT_FALSE(world().quit_requested());
        step_seconds(0.1f);
        // A quit has no target screen to compare, so only the request is checked.
        if (row.to < 0) {
            EXPECT_TRUE(world().quit_requested());
            continue;
        }
        EXPECT_EQ(world().active_scene_index(), row.to);
        if (row.to == scene::kRage) {
            EXPECT_EQ(GM::levelBeingPlayed, 25);
            EXPECT_EQ(GM::AttackTimer, 1000);
            // Each flag counts as 0 or 1, so a sum of 1 means exactly one of the three maps was
            // chosen. None chosen gives 0, and two left on together give 2. Which one it is may
            // vary.
            EXPECT_EQ(
                int(GM::IsBankRageMode) + int(GM::IsCapitalRageMode) + int(GM::IsOilRigRageMode),
                1);
            next_battle();
        }
    }
}

TEST_F(MenuScenes, PauseMenuQuitLandsOnTheNationSelect) {
    open(scene::kUsa);
    ASSERT_TRUE(click_button("PauseButton"));
    ASSERT_TRUE(click_button("QuitButton"));
    // One tenth of a second is shorter than the 0.3 s of the menu buttons, so this way out has to
    // load without that delay.
    step_seconds(0.1f);
    EXPECT_EQ(world().active_scene_name(), "levels");
    // The scene's name alone would not show that its content was built, so its manager and one of
    // its buttons are looked up too.
    EXPECT_NE(world().find_object_of_type<NationsManager>(), nullptr);
    EXPECT_NE(world().find("USAButton"), nullptr);
}

TEST_F(MenuScenes, HintButtonShowsAndHidesTheHint) {
    open(scene::kMenu);
    // The hint starts inactive, so the lookup has to include inactive objects. The pointer stays
    // good for the whole test because the scene is never left.
    GameObject* hint = world().find_with_tag_including_inactive(ids::tag::kHint);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->active_self()) << "hidden at first";
    ASSERT_TRUE(click_button("HintButton"));
    EXPECT_TRUE(hint->active_self());
    // This sound sits on the button itself and not on one of the two shared click sounds.
    EXPECT_TRUE(find("HintButton").get_component<AudioSource>()->is_playing());
    ASSERT_TRUE(click_button("HintButton"));
    EXPECT_FALSE(hint->active_self());
    // Longer than the 0.3 s delay of the navigation buttons, so a load started by either click
    // would have happened by now.
    step_seconds(0.5f);
    EXPECT_EQ(world().active_scene_index(), scene::kMenu) << "the hint loads nothing";
}

// ---------------------------------------------------------------------- the main menu

TEST_F(MenuScenes, MainMenuLoadsTheExperienceCopiesAndKeepsTheEventHubAndTheWallet) {
    profile::set(keys::PlayerLevel, 7);
    profile::set(keys::MaxExperience, 50000.0f);
    profile::set(keys::CurrentExperience, 1234.0f);
    // The static copies are cleared first, so the values found after the load can only have come
    // from the profile.
    ExperienceBar::playerlevel = 0;
    ExperienceBar::maxExperience = ExperienceBar::currentExperience = 0;
    // An old install's cash, stored as an int.
    eng::prefs().set_int(keys::MyCash.text, 4500);
    open(scene::kMenu);
    EXPECT_EQ(ExperienceBar::playerlevel, 7);
    EXPECT_EQ(ExperienceBar::maxExperience, 50000.0f);
    EXPECT_EQ(ExperienceBar::currentExperience, 1234.0f);
    EXPECT_EQ(profile::get(keys::MyCash).value(), 4500) << "moved to text by the wallet";

    // A Ref turns false once its object is destroyed, so it can be tested safely after each load,
    // where a plain pointer could not.
    eng::Ref<EventManager> hub = EventManager::Instance;
    ASSERT_TRUE(hub);
    // The main menu comes round a second time here, so a second hub taking over the Instance would
    // show as a different pointer. The battle scene shows that the hub also outlives the menus.
    for (int next : {scene::kLevels, scene::kMenu, scene::kUsa}) {
        open(next);
        EXPECT_TRUE(hub) << scene::name(next);
        EXPECT_EQ(EventManager::Instance.get(), hub.get()) << "one hub for the run";
    }
}

TEST_F(MenuScenes, MenuJetCrossesTheSkyWithItsNoise) {
    open(scene::kMenu);
    GameObject& jet = find("MenuJet");
    const float x0 = jet.transform().position().x;
    EXPECT_TRUE(jet.get_component<AudioSource>()->is_playing());
    step_seconds(2);
    // More than 5 units in 2 s asks only for an average above 2.5 units a second to the right,
    // which leaves room to retune the speed.
    EXPECT_GT(jet.transform().position().x, x0 + 5);
}

// ------------------------------------------------------------------------ sound and music

TEST_F(MenuScenes, SoundSwitchedOffInSettingsStaysOffInTheNationSelectAndInBattle) {
    open(scene::kSettings);
    // The button is looked up anew on each call because scenes are loaded between the calls, and a
    // kept pointer would belong to a screen that is gone.
    auto sprite = [&] { return find("SoundButton").get_component<eng::Image>()->sprite(); };
    EXPECT_EQ(sprite(), "ui/icon_sound_on");
    ASSERT_TRUE(click_button("SoundButton"));
    EXPECT_TRUE(AudioSource::global_pause());
    // The stored value counts the other way round from its name: 1 goes with sound switched off,
    // in step with the global pause being true.
    EXPECT_EQ(profile::get(keys::SoundState), 1);
    step();
    EXPECT_EQ(sprite(), "ui/icon_sound_off");

    // A fresh launch starts with sound on; the screens apply the stored switch.
    restart();
    // The pause flag is static, so it is cleared by hand to stand for a new process. Left on, it
    // would make the check after the next load pass even if no screen applied the stored switch.
    AudioSource::set_global_pause(false);
    ASSERT_EQ(profile::get(keys::SoundState), 1);
    open(scene::kLevels);
    EXPECT_TRUE(AudioSource::global_pause());
    open(scene::kUsa);  // the battle leaves the switch as the menus set it
    step_seconds(1);
    EXPECT_TRUE(AudioSource::global_pause());

    // Back in Settings the icon has to agree with the stored switch before anything is clicked.
    // The second click then takes the opposite way, and the nation select shows that switching on
    // carries over too.
    open(scene::kSettings);
    EXPECT_EQ(sprite(), "ui/icon_sound_off");
    ASSERT_TRUE(click_button("SoundButton"));
    EXPECT_FALSE(AudioSource::global_pause());
    open(scene::kLevels);
    EXPECT_FALSE(AudioSource::global_pause());
}

TEST_F(MenuScenes, MenuMusicPlaysOnThroughTheMenusFallsSilentInBattleAndReturns) {
    open(scene::kMenu);
    // The Ref serves twice: it gives the identity to compare across the menus, and later it tells
    // whether the object was destroyed.
    eng::Ref<GameObject> music(active_music());
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->get_component<AudioSource>()->is_playing());
    for (int menu : {scene::kLevels, scene::kSettings, scene::kRageMode, scene::kArsenal}) {
        open(menu);
        // Comparing the object itself, not only whether something plays, shows that the music was
        // carried over and not built again.
        EXPECT_EQ(active_music(), music.get())
            << scene::name(menu) << ": the same music, not restarted";
        // A screen that brought its own copy while the first lived on would give 2 here.
        EXPECT_EQ(world().find_all_with_tag("Music").size(), 1u);
    }
    open(scene::kUsa);
    EXPECT_EQ(active_music(), nullptr);
    // The battle destroys the music object and does not merely switch it off, so the menu visit
    // that follows has to supply a new one.
    EXPECT_FALSE(music);
    open(scene::kMenu);
    ASSERT_NE(active_music(), nullptr);
    EXPECT_TRUE(active_music()->get_component<AudioSource>()->is_playing());
}

// --------------------------------------------------------------------- nation select

TEST_F(MenuScenes, NationButtonsOpenWithThePlayerLevel) {
    // The order is the order in which the nations open, since the loop takes the first c.open
    // names as open. Moving a name changes what every case expects.
    const char* names[] = {"USAButton",     "RussiaButton", "IsraelButton", "ChinaButton",
                           "UkraineButton", "DPRKButton",   "IranButton"};
    struct Case {
        int level;
        int open;  // buttons open, from the first
    };
    // The pairs 4 and 5, and 19 and 20, sit on both sides of a step: the third nation opens at
    // exactly level 5 and the seventh at exactly 20. At level 4 the first two are open, so index
    // 2, Israel, is the first one locked.
    for (Case c : {Case{1, 1}, Case{4, 2}, Case{5, 3}, Case{19, 6}, Case{20, 7}}) {
        SCOPED_TRACE(c.level);
        profile::set(keys::PlayerLevel, c.level);
        open(scene::kLevels);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(names[i]);
            GameObject& b = find(names[i]);
            auto* button = b.get_component<eng::Button>();
            const bool is_open = i < c.open;
            EXPECT_EQ(button->interactable, is_open);
            // The first nation is open in every case, so it is not asked for a lock.
            if (i == 0) continue;
            // The lock: its label (the button's first) and its grey veil, both seen only locked.
            eng::Text* lock = eng::ui::label_of(b);
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->game_object().name(), "LockLabel");
            // The label is hidden through its alpha, so the colour is what tells whether a player
            // sees it.
            EXPECT_EQ(lock->color.a > 0, !is_open);
            // The veil is the button's tinted image: clear while it can be pressed.
            const eng::Color veil = is_open ? button->normal_color : button->disabled_color;
            EXPECT_EQ(button->target_image->game_object().name(), "Lock");
            // Checks the colour the button would use in its present state: the disabled one must
            // show the veil, the normal one must leave it clear.
            EXPECT_EQ(veil.a > 0, !is_open);
            // The pressed colour tints the same veil image, so it has to be clear too, or an open
            // nation would flash grey under the finger.
            EXPECT_EQ(button->pressed_color.a, 0.0f);
        }
        // c.open is also the index of the first locked button. With all seven open it would be 7,
        // one past the end of the names, so that case has nothing to click.
        if (c.open < 7) {
            // The call has to succeed on a locked button as well, so its result does not say that
            // the button acted. The scene after 0.4 s does, as that is past the 0.3 s delay.
            ASSERT_TRUE(click_button(names[c.open]));
            step_seconds(0.4f);
            EXPECT_EQ(world().active_scene_index(), scene::kLevels)
                << "a locked nation opens nothing";
        }
    }
}

// --------------------------------------------------------------------------- settings

TEST_F(MenuScenes, HelpPanelOpensFromItsButtonAndClosesFromItsOwn) {
    open(scene::kSettings);
    // The second argument admits inactive objects, without which a closed panel could not be
    // found.
    GameObject& panel = find("HelpPanel", true);
    EXPECT_FALSE(panel.active_self());
    ASSERT_TRUE(click_button("HelpButton"));
    step();
    EXPECT_TRUE(panel.active_self());
    // Fails only if the click gets through and also pauses the sound. A click that is refused, or
    // that lands on the panel, passes.
    EXPECT_FALSE(click_button("SoundButton") && AudioSource::global_pause())
        << "the panel covers the screen under it";
    ASSERT_TRUE(click_button("CloseHelpButton"));
    step();
    EXPECT_FALSE(panel.active_self());
}

TEST_F(MenuScenes, EachLinkButtonOpensItsPage) {
    // Each button is paired with the name of a setting, not with an address, so changing an
    // address in the settings needs no change here.
    const std::pair<const char*, const char*> links[] = {
        {"GamePageButton", "links.store_page"}, {"YoutubeButton", "links.youtube"},
        {"TiktokButton", "links.tiktok"},       {"FacebookButton", "links.facebook"},
        {"InstagramButton", "links.instagram"}, {"TwitterButton", "links.twitter"},
        {"DiscordButton", "links.discord"},
    };
    open(scene::kSettings);
    for (const auto& [button, setting] : links) {
        SCOPED_TRACE(button);
        opened.clear();
        ASSERT_TRUE(click_button(button));
        // Asserted before the first entry is read, so a button that opened nothing stops the test
        // and does not read past an empty list.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], eng::Settings::instance().get_string(setting));
    }
    // Totals after all seven clicks: 50000 cash and 300 diamonds. They are checked once at the
    // end, so adding a link that pays, or changing a reward, has to change these figures.
    EXPECT_EQ(profile::get(keys::MyCash).value(), 50000);
    EXPECT_EQ(profile::get(keys::Diamond), 6 * 50);
}

TEST_F(MenuScenes, LanguageButtonsCarryEachLanguagesOwnNameAndSwitchTheTexts) {
    // A second language beside English: every entry marked "ZZ ".
    testing_support::TempDir assets;
    // Kept before the directory is switched, because the way back is needed right after the load.
    const std::filesystem::path shipped = eng::paths::assets_dir();
    std::filesystem::create_directories(assets.path() / "locales");
    // The temporary directory takes the place of the shipped one during the load, so English has
    // to be copied there to remain available.
    std::filesystem::copy_file(shipped / "locales/en.json", assets.path() / "locales/en.json");
    std::ifstream in(shipped / "locales/en.json");
    std::stringstream text;
    text << in.rdbuf();
    eng::Json doc;
    ASSERT_TRUE(eng::parse_json(text.str(), doc));
    // This field is what the language's button shows, and it gets no prefix, unlike the table
    // entries.
    doc["name"] = "Zedish";
    // Each entry of each table is rewritten in place, so "SETTINGS" becomes "ZZ SETTINGS" and a
    // switched text is easy to tell from an English one.
    for (auto& table : doc["tables"])
        for (auto& entry : table)
            entry = "ZZ " + entry.get<std::string>();
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before load() reads it.
    std::ofstream(assets.path() / "locales/zz.json") << doc.dump();
    eng::Localization& loc = eng::Localization::instance();
    eng::paths::set_assets_dir(assets.path());
    loc.load();
    // Put back straight after the load, so that scenes opened below take their other assets from
    // the shipped directory.
    eng::paths::set_assets_dir(shipped);
    ASSERT_TRUE(loc.set_current("en"));

    open(scene::kSettings);
    EXPECT_EQ(eng::ui::label_of(find("Language_en"))->text(), "English");
    EXPECT_EQ(eng::ui::label_of(find("Language_zz"))->text(), "Zedish");
    ASSERT_TRUE(click_button("Language_zz"));
    step(2);
    EXPECT_EQ(loc.current(), "zz");
    EXPECT_EQ(find("Title").get_component<eng::Text>()->text(), "ZZ SETTINGS");
    EXPECT_EQ(eng::ui::label_of(find("Language_en"))->text(), "English") << "names stay their own";
    ASSERT_TRUE(click_button("Language_en"));
    step(2);
    EXPECT_EQ(find("Title").get_component<eng::Text>()->text(), "SETTINGS");

    // The localization is one object for the whole process, so English is chosen again and the
    // shipped tables are reread for the tests that follow.
    loc.set_current("en");
    loc.load();
}

// ------------------------------------------------------------------------------ results

TEST_F(MenuScenes, ResultsScreenHasNoWalletDisplaySoThePaymentStands) {
    // Set before the scene opens, because the payment is worked out from these values as the
    // screen starts.
    GM::Cash = 1500;
    ExperienceBar::playerlevel = 2;
    open(scene::kMissionStats);
    // Gmaster writes the wallet, so one on this screen could overwrite the payment of 5000 that
    // the next line expects to find stored.
    EXPECT_EQ(world().find_object_of_type<Gmaster>(), nullptr);
    EXPECT_EQ(profile::get(keys::MyCash).value(), 3000 + 2000);
}

}  // namespace
