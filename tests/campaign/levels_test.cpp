// Level and nation select: the locks by levels reached, the briefing index, the click that hands
// the level and its waves to the battle and loads the nation's battle, and the nation buttons
// that open with the player's level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/director/gm.h"
#include "campaign/briefing/mission_text_displayer.h"
#include "campaign/levels/level_select.h"
#include "campaign/levels/nations_manager.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/audio_source.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "tests/fixtures/headless.h"

namespace {

constexpr int kScreen = 2;     // the level-select screen under test
constexpr int kNations = 1;    // the nation select
// Differs from 0 and 1, the briefings the lock test expects, so a 7 that survives opening a screen
// shows that the screen left the index alone.
constexpr int kUntouched = 7;  // a briefing index no screen writes

// One nation's screen: the component, its load operation, the numbers the Part gives it.
struct NationCase {
    const char* id;
    std::function<levels::LevelSelect&(eng::GameObject&)> add;
    // Casts the base back to the type that the same entry's add created; handing it another
    // nation's screen would be undefined behaviour.
    std::function<void(levels::LevelSelect&)> load;
    int battle;
    std::vector<std::pair<int, int>> waves;  // level, waves
    bool sets_briefing;
};

// The component type and its load method are template arguments, so the two lambdas capture
// nothing and each entry carries a matching pair.
template <class T, void (T::*Load)()>
NationCase nation(const char* id, int battle, std::vector<std::pair<int, int>> waves,
                  bool briefing) {
    return {id, [](eng::GameObject& o) -> levels::LevelSelect& { return o.add_component<T>(); },
            [](levels::LevelSelect& s) { (static_cast<T&>(s).*Load)(); }, battle,
            std::move(waves), briefing};
}

// Pairs on both sides of the edges where the count drops, after levels 10 and 20. They fit level +
// 2 up to 10, level - 5 from 11 to 20 and level - 11 at 21: level 10 gives 12, level 11 gives 6.
const std::vector<std::pair<int, int>> kCommonWaves = {
    {1, 3}, {10, 12}, {11, 6}, {20, 15}, {21, 10}};

// Built at the first call and kept to the end of the program, so listeners and scene builders may
// hold references to entries. Tests also pick entries by position: 0 is USA and 5 is DPRK.
const std::vector<NationCase>& nations() {
    static const std::vector<NationCase> list = {
        nation<USlevelbuttonM, &USlevelbuttonM::LoadUSAMission>("USA", 8, kCommonWaves, true),
        nation<RussialevelbuttonM, &RussialevelbuttonM::LoadRussiaMission>("Russia", 9,
                                                                           kCommonWaves, true),
        nation<IsraellevelbuttonM, &IsraellevelbuttonM::LoadIsraelMission>(
            "Israel", 10, {{1, 2}, {10, 11}, {11, 6}, {20, 15}, {21, 10}}, true),
        nation<ChinalevelbuttonM, &ChinalevelbuttonM::LoadChinaMission>("China", 11,
                                                                        kCommonWaves, true),
        nation<UkrainelevelbuttonM, &UkrainelevelbuttonM::LoadUkraineMission>(
            "Ukraine", 17, kCommonWaves, false),
        nation<DPRKlevelbuttonM, &DPRKlevelbuttonM::LoadDPRKMission>(
            "DPRK", 19, {{1, 1}, {10, 10}, {11, 4}, {20, 13}, {21, 8}}, false),
        nation<IranlevelbuttonM, &IranlevelbuttonM::LoadIranMission>("Iran", 21, kCommonWaves,
                                                                     true),
    };
    return list;
}

// A level click needs these objects in the scene; the test that leaves them out sees no level set
// and no battle loaded.
void add_click_sounds(eng::World& w) {
    for (const char* tag : {"buttonSound1", "buttonSound2"}) {
        eng::GameObject& s = w.create(tag);
        s.set_tag(tag);
        s.add_component<eng::AudioSource>("click").play_on_awake = false;
    }
    w.create("Menu").add_component<mainmenuplay>();
}

class LevelSelectTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // These statics outlive a test, so SetUp and TearDown both zero them; several tests read a
        // remaining 0 as proof that nothing was started.
        GM::levelBeingPlayed = GM::AttackTimer = 0;
        MissionTextDisplayer::index = 0;
        // Each battle is a stub whose builder just notes its number, so loads lists the battles
        // entered, in order and with repeats.
        for (const NationCase& n : nations())
            world().scenes().add(n.battle, n.id, [this, b = n.battle](eng::World&) {
                loads.push_back(b);
            });
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        GM::levelBeingPlayed = GM::AttackTimer = 0;
        MissionTextDisplayer::index = 0;
    }

    // The nation's screen with this many level buttons, each bound to the load operation.
    void open_screen(const NationCase& n, int buttons, bool sounds = true) {
        // Registered anew on each call under the same number, so a later call builds the screen
        // with its own nation and button count. n is held by reference and must outlive the scene,
        // as the entries of nations() do.
        world().scenes().add(kScreen, "Levels", [this, &n, buttons, sounds](eng::World& w) {
            if (sounds) add_click_sounds(w);
            eng::GameObject& canvas = eng::ui::make_canvas(w, "Canvas");
            auto& select = n.add(w.create("LevelSelect"));
            screen = select;
            for (int i = 0; i < buttons; ++i) {
                eng::GameObject& b = eng::ui::make_button(
                    canvas, "Level" + std::to_string(i + 1), std::to_string(i + 1),
                    eng::ui::at(eng::ui::kTopLeft, {20.0f + 60 * i, -20}, {50, 50}));
                auto* button = b.get_component<eng::Button>();
                // A Ref turns empty when its object is destroyed, so a listener that outlives the
                // screen does nothing.
                eng::Ref<levels::LevelSelect> ref(&select);
                // The listener passes no level. The load operation works it out from the control
                // recorded as clicked last, which must be one of Levelbuttons.
                button->on_click.add_listener([ref, &n] {
                    if (levels::LevelSelect* s = ref.get()) n.load(*s);
                });
                // Position is the level: element 0 is level 1, so the buttons must be added in
                // ascending order.
                select.Levelbuttons.emplace_back(button);
            }
        });
        ASSERT_TRUE(load_scene(kScreen));
        step();
        loads.clear();
    }
    // Levels count from 1 and elements from 0, so level 3 is element 2. Needs an open screen and a
    // level from 1 to the button count, as the index is not checked.
    eng::Button& button(int level) { return *screen->Levelbuttons[std::size_t(level - 1)]; }

    std::vector<int> loads;
    eng::Ref<levels::LevelSelect> screen;
};

TEST_F(LevelSelectTest, LevelClickSetsTheLevelAndItsWavesAndLoadsTheBattle) {
    for (const NationCase& n : nations()) {
        SCOPED_TRACE(n.id);
        profile::set(keys::level_reached(*ids::nation_by_id(n.id)), 30);
        open_screen(n, 25);
        for (auto [level, waves] : n.waves) {
            SCOPED_TRACE(level);
            loads.clear();
            ASSERT_TRUE(button(level).click());
            EXPECT_EQ(GM::levelBeingPlayed, level);
            EXPECT_EQ(GM::AttackTimer, waves);
            // The two waits bracket the delay: nothing at 0.25 s, one load by 0.35 s.
            step_seconds(0.25f);
            EXPECT_TRUE(loads.empty()) << "the battle loads only after 0.3 s";
            step_seconds(0.1f);
            EXPECT_EQ(loads, std::vector<int>{n.battle});
            // The battle has taken the screen's place by now, so the next level needs new buttons.
            open_screen(n, 25);
        }
    }
}

TEST_F(LevelSelectTest, LocksFollowTheLevelsReachedAndChooseTheBriefing) {
    constexpr int kButtons = 5;
    struct Case {
        int reached;
        int open;      // levels 1..open stay as the scene made them
        int briefing;  // on the five screens that choose it
    };
    // 0 and below: a damaged profile, every level locked and the first sentence.
    const Case cases[] = {{1, 1, 0}, {2, 2, 1}, {5, 5, 1}, {9, 5, 1}, {0, 0, 0}, {-3, 0, 0}};
    for (const NationCase& n : nations()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(n.id) + " reached " + std::to_string(c.reached));
            profile::set(keys::level_reached(*ids::nation_by_id(n.id)), c.reached);
            // Has to come before open_screen, because the screen picks its briefing while it
            // starts. Ukraine and DPRK must leave the 7 in place.
            MissionTextDisplayer::index = kUntouched;
            open_screen(n, kButtons);
            EXPECT_EQ(MissionTextDisplayer::index, n.sets_briefing ? c.briefing : kUntouched);
            for (int level = 1; level <= kButtons; ++level) {
                const bool open = level <= c.open;
                EXPECT_EQ(button(level).interactable, open) << "level " << level;
                const eng::Color label = eng::ui::label_of(button(level).game_object())->color;
                EXPECT_EQ(label, open ? eng::Color::white() : eng::Color(0.5f, 0.5f, 0.5f, 1))
                    << "level " << level;
            }
        }
    }
}

TEST_F(LevelSelectTest, ALockedLevelStartsNothing) {
    const NationCase& usa = nations()[0];
    open_screen(usa, 5);  // fresh profile: level 1 only
    EXPECT_FALSE(button(2).click());
    // Longer than the 0.3 s delay, so a load that had been scheduled would show up in the list.
    step_seconds(0.5f);
    EXPECT_EQ(GM::levelBeingPlayed, 0);
    EXPECT_TRUE(loads.empty());
}

TEST_F(LevelSelectTest, ASecondClickInTheDelayRewritesTheLevelAndLoadsAgain) {
    const NationCase& usa = nations()[0];
    profile::set(keys::level_reached(*ids::nation_by_id("USA")), 3);
    open_screen(usa, 5);
    ASSERT_TRUE(button(1).click());
    step_seconds(0.1f);
    ASSERT_TRUE(button(3).click());
    EXPECT_EQ(GM::levelBeingPlayed, 3);
    EXPECT_EQ(GM::AttackTimer, 5);
    // The clicks come at 0 and 0.1 s, so their loads fall due at 0.3 and 0.4 s; this wait ends at
    // 0.5 s, past both. The second click does not cancel the first load.
    step_seconds(0.4f);
    EXPECT_EQ(loads, (std::vector<int>{8, 8}));
    EXPECT_EQ(GM::levelBeingPlayed, 3) << "the battle sees the last click";
}

TEST_F(LevelSelectTest, AClickThatCannotProceedHasNoEffect) {
    const NationCase& usa = nations()[0];
    // No click sound in the scene: no sound, no level, no load.
    open_screen(usa, 5, /*sounds=*/false);
    // True means that the button took the click, not that a level started. open_screen leaves GM
    // as it is, so the zero checks at the end cover this attempt as well.
    EXPECT_TRUE(button(1).click());
    // A click from a control that is not one of the screen's levels.
    open_screen(usa, 5);
    eng::GameObject& other = world().create("Other");
    world().input().set_last_clicked_control(eng::Ref<eng::GameObject>(other));
    usa.load(*screen);
    step_seconds(0.5f);
    EXPECT_EQ(GM::levelBeingPlayed, 0);
    EXPECT_EQ(GM::AttackTimer, 0);
    EXPECT_TRUE(loads.empty());
}

TEST_F(LevelSelectTest, ATapOnAnOpenLevelStartsIt) {
    const NationCase& dprk = nations()[5];
    profile::set(keys::level_reached(*ids::nation_by_id("DPRK")), 2);
    open_screen(dprk, 5);
    ASSERT_TRUE(click_button("Level2"));
    EXPECT_EQ(GM::levelBeingPlayed, 2);
    EXPECT_EQ(GM::AttackTimer, 2);
    step_seconds(0.4f);
    EXPECT_EQ(loads, std::vector<int>{19});
}

// ------------------------------------------------------------------------- nation select

class NationsManagerTest : public testing_support::HeadlessTest {
protected:
    static constexpr int kButtons = 8;  // one beyond the six that open, never touched

    void open_nation_select() {
        world().scenes().add(kNations, "levels", [this](eng::World& w) {
            eng::GameObject& canvas = eng::ui::make_canvas(w, "Canvas");
            auto& manager = w.create("NationsManager").add_component<NationsManager>();
            this->manager = manager;
            // Buttons 1 to 7 start closed with a visible label, so any that a test finds open is
            // the manager's work.
            for (int i = 0; i < kButtons; ++i) {
                eng::GameObject& b = eng::ui::make_button(
                    canvas, "Nation" + std::to_string(i), "LOCKED",
                    eng::ui::at(eng::ui::kTopLeft, {20.0f + 100 * i, -20}, {90, 50}));
                auto* button = b.get_component<eng::Button>();
                button->interactable = i == 0;  // the scene opens element 0 only
                manager.nationBtns.emplace_back(button);
            }
        });
        // No step here, unlike open_screen: the tests run the frames themselves, as they time the
        // manager's two passes from this load.
        ASSERT_TRUE(load_scene(kNations));
    }
    // Which of elements 1.. are open: interactable with the lock label fully transparent.
    std::vector<bool> opened() {
        // Element i lands at i - 1. A half-opened button is reported and left out, so the list
        // comes out short and the caller's comparison fails too.
        std::vector<bool> out;
        for (std::size_t i = 1; i < manager->nationBtns.size(); ++i) {
            eng::Button& b = *manager->nationBtns[i];
            const eng::Color label = eng::ui::label_of(b.game_object())->color;
            if (b.interactable && label == eng::Color::clear()) out.push_back(true);
            else if (!b.interactable && label == eng::Color::white()) out.push_back(false);
            else ADD_FAILURE() << b.game_object().name() << " half opened";
        }
        return out;
    }
    // Elements 1 to last open, the rest (up to the one no level opens) closed.
    static std::vector<bool> open_up_to(int last) {
        // open_up_to(2) gives two true values followed by five false ones.
        std::vector<bool> v(kButtons - 1, false);
        for (int i = 1; i <= last; ++i) v[std::size_t(i - 1)] = true;
        return v;
    }

    eng::Ref<NationsManager> manager;
};

TEST_F(NationsManagerTest, NationsOpenWithThePlayerLevel) {
    // Pairs of player level and last open element, taken at the edges: 4 opens one, 5 a second, 19
    // stops at five and 20 adds the sixth. Level 60 still leaves element 7 closed.
    const std::pair<int, int> cases[] = {{1, 0}, {4, 1}, {5, 2}, {19, 5}, {20, 6}, {60, 6}};
    for (auto [level, last_open] : cases) {
        SCOPED_TRACE(level);
        profile::set(keys::PlayerLevel, level);
        open_nation_select();
        step(2);  // a wait of 0 s still ends a frame later
        EXPECT_EQ(opened(), open_up_to(last_open));
        EXPECT_EQ(manager->playerlevel, level);
        // Element 0 stays as the scene made it: open, its label shown.
        EXPECT_TRUE(manager->nationBtns[0]->interactable);
        EXPECT_EQ(eng::ui::label_of(manager->nationBtns[0]->game_object())->color,
                  eng::Color::white());
    }
}

TEST_F(NationsManagerTest, TheSecondPassPicksUpALevelStoredMeanwhileAndClosesNothing) {
    struct Case {
        int at_start, stored_later;
        int open_first, open_second;
    };
    // In the second case the stored level falls from 10 to 1 between the passes: elements 1 to 4
    // stay open although playerlevel then reads 1.
    const Case cases[] = {{5, 10, 2, 4}, {10, 1, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at_start);
        profile::set(keys::PlayerLevel, c.at_start);
        open_nation_select();
        step(2);  // a wait of 0 s still ends a frame later
        EXPECT_EQ(opened(), open_up_to(c.open_first));
        // The waits of 1.0 and 1.4 s end just short of the second pass at 2.5 s, and the last 0.2
        // s crosses it.
        step_seconds(1.0f);
        profile::set(keys::PlayerLevel, c.stored_later);  // a level-up or a cloud load
        step_seconds(1.4f);
        EXPECT_EQ(opened(), open_up_to(c.open_first)) << "nothing more before 2.5 s";
        step_seconds(0.2f);
        EXPECT_EQ(opened(), open_up_to(c.open_second));
        EXPECT_EQ(manager->playerlevel, c.stored_later);
    }
}

}  // namespace
