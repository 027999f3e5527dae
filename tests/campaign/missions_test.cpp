// The mission board: the first queue and the stored form of its records, kills counted per kind on
// the visible missions only, claims that pay from the stored wallet once and rotate the queue,
// growth in single precision that stops at the int limit, damaged stored queues mended, and kill
// handlers that outlive the board's scene.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/events/event_manager.h"
#include "battle/wallet/gmaster.h"
#include "campaign/missions/mission.h"
#include "campaign/missions/mission_localization.h"
#include "campaign/missions/mission_manager.h"
#include "engine/base/log.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/profile.h"
#include "tests/fixtures/headless.h"

namespace {

namespace ui = eng::ui;

// Build indices: the fixture registers one scene builder under each, and load_scene takes the same
// number.
constexpr int kBoardScene = 0;
constexpr int kElsewhere = 1;

// The six stored texts of a fresh profile.
const char* const kFreshRecords[] = {
    R"({"mission_id":0,"description":"Destroy Missiles","reward_icon":"100Kcash-01",)"
    R"("reward":1000,"reward_increment_rate":1.0,)"
    R"("current_score":0,"required_score":20,"required_score_increment_rate":80})",
    R"({"mission_id":1,"description":"Destroy bombs","reward_icon":"100Kcash-01",)"
    R"("reward":3000,"reward_increment_rate":1.1,)"
    R"("current_score":0,"required_score":4,"required_score_increment_rate":5})",
    R"({"mission_id":2,"description":"Destroy bomber","reward_icon":"100Kcash-01",)"
    R"("reward":5000,"reward_increment_rate":1.2,)"
    R"("current_score":0,"required_score":1,"required_score_increment_rate":5})",
    R"({"mission_id":3,"description":"Destroy missile jet","reward_icon":"100Kcash-01",)"
    R"("reward":6000,"reward_increment_rate":1.3,)"
    R"("current_score":0,"required_score":1,"required_score_increment_rate":4})",
    R"({"mission_id":4,"description":"Destroy Nuclear bomber","reward_icon":"300diamond_bag-01",)"
    R"("reward":2,"reward_increment_rate":0.5,)"
    R"("current_score":0,"required_score":1,"required_score_increment_rate":2})",
    R"({"mission_id":5,"description":"Destroy Nuclear bomb","reward_icon":"300diamond_bag-01",)"
    R"("reward":5,"reward_increment_rate":0.7,)"
    R"("current_score":0,"required_score":1,"required_score_increment_rate":1})",
};

// The hub's raise operation of each kind, by mission id.
void (EventManager::*const kFire[Mission::kKinds])() = {
    &EventManager::FireMissileDestroyedEvent,    &EventManager::FireBombDestroyedEvent,
    &EventManager::FireBomberDestroyedEvent,     &EventManager::FireMissileJetDestroyedEvent,
    &EventManager::FireNukeBomberDestroyedEvent, &EventManager::FireNukeBombDestroyedEvent,
};
// Same order as kFire: entry k is the event that kFire[k] raises, so one mission id indexes both
// tables.
GameEvent EventManager::*const kEvent[Mission::kKinds] = {
    &EventManager::Missile_Destoyed_Event,    &EventManager::Bomb_Destoyed_Event,
    &EventManager::Bomber_Destoyed_Event,     &EventManager::MissileJet_Destoyed_Event,
    &EventManager::NukeBomber_Destoyed_Event, &EventManager::NukeBomb_Destoyed_Event,
};

// Returns the raw text under the record's key, unparsed, so a test can compare it character by
// character.
std::string stored(int position) { return profile::get(keys::TextKey(keys::mission(position))); }

// Writes the records first, then the count and the flag, the same three things that the board
// reads at its opening. Records already stored beyond the new size stay in the profile; only the
// count hides them. A flag of 1 marks a queue that was already stored.
void store_queue(const std::vector<Mission>& queue, int flag = 1) {
    for (std::size_t i = 0; i < queue.size(); ++i)
        profile::set(keys::TextKey(keys::mission(int(i))), queue[i].ToJson());
    profile::set(keys::MissionsCount, int(queue.size()));
    profile::set(keys::HasMissionsBeenAddedToList, flag);
}

// Works on a copy, so changes made by a test never reach the shared template. The id indexes the
// templates without a check and must lie in 0 to 5.
Mission kind(int id, int current = 0) {
    Mission m = *Mission::templates[std::size_t(id)];
    m.current_score = current;
    return m;
}

// Reduces a queue to its order, which is what a claim or a repair changes.
std::vector<int> ids(const std::vector<Mission>& queue) {
    std::vector<int> out;
    for (const Mission& m : queue) out.push_back(m.mission_id);
    return out;
}

// The stored queue read back record by record.
std::vector<Mission> stored_queue() {
    // Trusts the stored count for the number of records. A record that fails to parse marks the
    // test as failed but is still pushed, so later records keep their positions in the comparison.
    std::vector<Mission> out;
    for (int i = 0; i < profile::get(keys::MissionsCount); ++i) {
        Mission m;
        EXPECT_TRUE(Mission::FromJson(stored(i), m)) << "mission" << i << ": " << stored(i);
        out.push_back(m);
    }
    return out;
}

// Gives each test a running game with a hub but no board. The board's scene is only registered, so
// a test can damage the profile or raise kills first and then call open_board.
class MissionBoardTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        launch();
    }

    // What a launch of the game has before the board opens: the hub of the main menu, kept.
    void launch() {
        // The hub has to exist before the board opens, since the board subscribes to it while
        // opening, and it has to survive scene loads, since kills are also raised in scenes
        // without a board.
        eng::GameObject& h = world().create("EventManager");
        h.add_component<EventManager>();
        world().dont_destroy_on_load(h);
        // The builder runs at every load of the scene, so each opening gets a new MissionManager,
        // while the static mission list carries over within a run.
        world().scenes().add(kBoardScene, "Board", [this](eng::World& w) { build_board(w); });
        world().scenes().add(kElsewhere, "Elsewhere", [](eng::World&) {});
    }
    // A later run on the same profile.
    void relaunch() {
        // The mission list and the subscription flag are static, so a restart within one process
        // has to be completed by resetting both classes to their launch values. Without that, the
        // next opening could show the queue left in memory instead of the one in the profile.
        restart();
        MissionManager::launch_values.reset();
        EventManager::launch_values.reset();
        launch();
    }

    // Builds the three slots with object names ending in the slot number, such as "Score2" or
    // "Claim3". The lookups of label, shown and image, and the clicks of the tests, depend on
    // these names.
    void build_board(eng::World& w) {
        eng::GameObject& canvas = ui::make_canvas(w, "Canvas");
        MissionManager& b = w.create("MissionManager").add_component<MissionManager>();
        board = eng::Ref<MissionManager>(&b);
        for (int s = 1; s <= 3; ++s) {
            const std::string n = std::to_string(s);
            // Slots run downwards: y is 80 for slot 1, -80 for slot 2 and -240 for slot 3.
            const float y = 240.0f - 160.0f * float(s);
            auto text = [&](const std::string& name, float x) -> eng::Text& {
                return *ui::make_text(canvas, name + n, ui::at(ui::kCenter, {x, y}, {400, 48}), "")
                            .get_component<eng::Text>();
            };
            eng::Text& description = text("Description", -360);
            // The localization component gets the Text on its own object, so the words on screen
            // can differ from the description stored in the record.
            auto& loc = description.game_object().add_component<MissionLocalization>();
            loc.text_component = eng::Ref<eng::Text>(&description);
            eng::Text& reward = text("Reward", 0);
            eng::Text& score = text("Score", 200);
            eng::GameObject& icon = ui::make_image(canvas, "Icon" + n,
                                                   ui::at(ui::kCenter, {-100, y}, {64, 64}));
            // The bar is a child of the panel, so hiding the panel for the claim button hides the
            // bar with it.
            eng::GameObject& panel =
                ui::make_group(canvas, "BarPanel" + n, ui::at(ui::kCenter, {440, y}, {240, 24}));
            eng::GameObject& bar = ui::make_image(panel, "Bar" + n, ui::fill());
            bar.get_component<eng::Image>()->fill_method = eng::FillMethod::Horizontal;
            bar.get_component<eng::Image>()->fill_amount = 0;
            eng::GameObject& claim = ui::make_button(canvas, "Claim" + n, "CLAIM",
                                                     ui::at(ui::kCenter, {440, y}, {240, 64}));
            // The listener captures a Ref and the slot number by value: the references and the
            // loop variable of this function are gone when a click arrives, and the null test
            // covers a manager that has gone with its scene.
            eng::Ref<MissionManager> ref(&b);
            claim.get_component<eng::Button>()->on_click.add_listener([ref, s] {
                if (MissionManager* m = ref.get()) {
                    if (s == 1) m->ClaimReward1();
                    if (s == 2) m->ClaimReward2();
                    if (s == 3) m->ClaimReward3();
                }
            });
            // The manager has separate numbered fields for each slot instead of arrays, so the
            // references are collected once here and assigned by slot below.
            eng::Ref<eng::Text> d(&description), r(&reward), sc(&score);
            eng::Ref<eng::Image> i(icon.get_component<eng::Image>()),
                t(bar.get_component<eng::Image>());
            eng::Ref<eng::GameObject> p(&panel), c(&claim);
            if (s == 1) {
                b.description_text1 = d, b.reward_text1 = r, b.score1 = sc;
                b.reward_icon_Image1 = i, b.task_bar1 = t, b.task_bar_container1 = p;
                b.claim_btn1 = c;
            } else if (s == 2) {
                b.description_text2 = d, b.reward_text2 = r, b.score2 = sc;
                b.reward_icon_Image2 = i, b.task_bar2 = t, b.task_bar_container2 = p;
                b.claim_btn2 = c;
            } else {
                b.description_text3 = d, b.reward_text3 = r, b.score3 = sc;
                b.reward_icon_Image3 = i, b.task_bar3 = t, b.task_bar_container3 = p;
                b.claim_btn3 = c;
            }
        }
    }

    // The step after the load lets the board fill its labels before a test reads them. A failed
    // ASSERT leaves only this helper, not the calling test.
    void open_board() {
        ASSERT_TRUE(load_scene(kBoardScene));
        step();
    }
    // Raises the events through the hub's instance, which must be alive because it is not checked.
    // No frame is stepped: the queue and the store change at once, but labels and buttons need a
    // step() before they are read.
    void kill(int kind, int times = 1) {
        for (int i = 0; i < times; ++i) (EventManager::Instance.get()->*kFire[kind])();
    }

    // The board's look of slot s (1 to 3).
    std::string label(const char* what, int s) {
        eng::GameObject* o = world().find(what + std::to_string(s), true);
        return o ? o->get_component<eng::Text>()->text() : "<none>";
    }
    // False both for a hidden object and for one that does not exist. A hidden parent counts as
    // well, since the state in the hierarchy is asked for.
    bool shown(const char* what, int s) {
        eng::GameObject* o = world().find(what + std::to_string(s), true);
        return o && o->active_in_hierarchy();
    }
    // Neither the object nor its Image is checked, so the name must exist. The bar is read this
    // way even while its panel is hidden.
    eng::Image& image(const char* what, int s) {
        return *world().find(what + std::to_string(s), true)->get_component<eng::Image>();
    }

    // Set again by build_board, so it refers to the manager of the latest opening.
    eng::Ref<MissionManager> board;
};

TEST_F(MissionBoardTest, AFreshProfileStoresTheSixTemplatesAndARunReadsThemBack) {
    open_board();
    EXPECT_EQ(ids(MissionManager::missions), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(profile::get(keys::MissionsCount), 6);
    EXPECT_EQ(profile::get(keys::HasMissionsBeenAddedToList), 1);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Fields in declaration order, floats in their shortest form ("1.1", not 1.100000023).
        EXPECT_EQ(stored(i), kFreshRecords[i]);
        Mission back;
        ASSERT_TRUE(Mission::FromJson(stored(i), back));
        // The floats must survive the trip through text exactly, because whole missions are
        // compared.
        EXPECT_EQ(back, *Mission::templates[std::size_t(i)]);
    }

    // The first three are on screen, each in its own words and with its own reward picture.
    struct Slot {
        const char *description, *reward, *score, *icon;
    };
    // Expected words differ from the stored ones: record 0 says "Destroy Missiles" and record 2
    // "Destroy bomber", while the screen says "Destroy missiles" and "Destroy bombers". Rewards
    // are shown with thousands separators.
    const Slot slots[] = {{"Destroy missiles", "1,000", "0/20", "100Kcash-01"},
                          {"Destroy bombs", "3,000", "0/4", "100Kcash-01"},
                          {"Destroy bombers", "5,000", "0/1", "100Kcash-01"}};
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(label("Description", s), slots[s - 1].description);
        EXPECT_EQ(label("Reward", s), slots[s - 1].reward);
        EXPECT_EQ(label("Score", s), slots[s - 1].score);
        EXPECT_EQ(image("Icon", s).sprite(), slots[s - 1].icon);
        EXPECT_FALSE(shown("Claim", s));
        EXPECT_TRUE(shown("BarPanel", s));
    }

    // Kills are stored at once; the next run reads the queue back instead of starting over.
    kill(Mission::kBombs, 3);
    relaunch();
    // An empty list here proves that the 3 found after the opening comes from the profile and not
    // from memory.
    ASSERT_TRUE(MissionManager::missions.empty());
    open_board();
    EXPECT_EQ(ids(MissionManager::missions), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(MissionManager::missions[1].current_score, 3);
    EXPECT_EQ(label("Score", 2), "3/4");
    EXPECT_EQ(profile::get(keys::MissionsCount), 6);
}

TEST_F(MissionBoardTest, KillsCountPerKindOnlyOnTheVisibleMissions) {
    kill(Mission::kMissiles, 5);  // no board opened in this run yet: not counted anywhere
    open_board();
    ASSERT_EQ(MissionManager::missions[0].current_score, 0);

    struct Case {
        int kind;
        std::vector<int> scores;  // of the queue, in order, afterwards
    };
    // Scores add up from case to case, so the order of the rows matters. Slots 1 to 3 hold
    // missions 0, 1 and 2; kills of kinds 3, 4 and 5 therefore leave the row {1, 1, 1, 0, 0, 0} as
    // it was.
    const Case cases[] = {
        {Mission::kMissiles, {1, 0, 0, 0, 0, 0}},   {Mission::kBombs, {1, 1, 0, 0, 0, 0}},
        {Mission::kBomber, {1, 1, 1, 0, 0, 0}},     {Mission::kMissileJet, {1, 1, 1, 0, 0, 0}},
        {Mission::kNukeBomber, {1, 1, 1, 0, 0, 0}}, {Mission::kNukeBomb, {1, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        kill(c.kind);
        // Memory and store are compared after each kill with no step between, so a kill that was
        // saved only at a later frame would fail here.
        std::vector<int> scores, stored_scores;
        for (const Mission& m : MissionManager::missions) scores.push_back(m.current_score);
        for (const Mission& m : stored_queue()) stored_scores.push_back(m.current_score);
        EXPECT_EQ(scores, c.scores);
        EXPECT_EQ(stored_scores, c.scores);
    }
}

TEST_F(MissionBoardTest, TheTwentiethMissileKillOffersTheClaimAndTheBarStaysFull) {
    open_board();
    kill(Mission::kMissiles, 19);
    // The bar moves towards 19/20 = 0.95 over several frames. After 30 of them it must have left 0
    // and not yet have arrived, which the two bounds below check.
    step(30);
    EXPECT_EQ(label("Score", 1), "19/20");
    EXPECT_FALSE(shown("Claim", 1));
    EXPECT_TRUE(shown("BarPanel", 1));
    const float part = image("Bar", 1).fill_amount;
    EXPECT_GT(part, 0.0f);
    EXPECT_LT(part, 0.95f);

    kill(Mission::kMissiles);
    step();
    EXPECT_EQ(label("Score", 1), "20/20");
    EXPECT_TRUE(shown("Claim", 1));
    EXPECT_FALSE(shown("BarPanel", 1));

    // Kills past the requirement still count, giving 21/20, but the bar must stop at 1 and not
    // follow the ratio to 1.05.
    kill(Mission::kMissiles);
    // Enough frames for the easing to come within 1e-5 of its target.
    step(600);
    EXPECT_EQ(label("Score", 1), "21/20");
    EXPECT_TRUE(shown("Claim", 1));
    const float full = image("Bar", 1).fill_amount;  // eased in: it settles a hair below 1
    EXPECT_NEAR(full, 1.0f, 1e-5f);
    EXPECT_LE(full, 1.0f);
}

TEST_F(MissionBoardTest, AClaimPaysFromTheStoredWalletOnceAndRotatesTheQueue) {
    struct Case {
        const char* name;
        std::vector<Mission> queue;  // stored before the opening
        int slot;
        int kills;
        std::vector<int> ids_after;
        Mission last_after;  // the claimed mission, now at the back
        std::int64_t cash_after;
        int diamonds_after;
    };
    // Expected growth by hand: the reward goes from 1000 to 1000 + 1000 x 1.0 = 2000 and the
    // requirement from 20 to 20 + 80 = 100.
    Mission missiles_grown = kind(Mission::kMissiles);
    missiles_grown.reward = 2000, missiles_grown.required_score = 100;
    // Here 2 + 2 x 0.5 = 3 is the new reward and 1 + 2 = 3 the new requirement. The payout is 4
    // diamonds, not the 2 of the record, so the stored 10 become 14.
    Mission nuke_bomber_grown = kind(Mission::kNukeBomber);
    nuke_bomber_grown.reward = 3, nuke_bomber_grown.required_score = 3;
    const Case cases[] = {
        {"missiles pay 1000 cash",
         {},
         1,
         20,
         {1, 2, 3, 4, 5, 0},
         missiles_grown,
         6000,
         10},
        {"a nuclear bomber with reward 2 pays 4 diamonds",
         {kind(0), kind(4), kind(1), kind(2), kind(3), kind(5)},
         2,
         1,
         {0, 1, 2, 3, 5, 4},
         nuke_bomber_grown,
         5000,
         14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is static and would still hold the queue of the case before. The first case
        // stores nothing, so its opening starts from the templates; the second overwrites all six
        // records.
        MissionManager::missions.clear();  // a run that has not read the queue yet
        if (!c.queue.empty()) store_queue(c.queue);
        open_board();
        // Read before the claim, which moves this mission to the back. Slots count from 1 and the
        // queue from 0.
        const int kind_claimed = MissionManager::missions[std::size_t(c.slot - 1)].mission_id;
        kill(kind_claimed, c.kills);
        // The kills complete the mission, but the claim button appears only when a frame has run.
        step();
        // The wallet changed in the store after the screen last read it.
        Gmaster::cash = eng::Money(999999);
        Gmaster::diamond = 777;
        // The store now disagrees with the values in memory. A claim that added to those would end
        // at 1000999 cash or 781 diamonds instead of 6000 or 14.
        profile::set(keys::MyCash, eng::Money(5000));
        profile::write_diamonds(10);

        ASSERT_TRUE(click_button("Claim" + std::to_string(c.slot)));
        EXPECT_EQ(profile::read_cash().value(), c.cash_after);
        EXPECT_EQ(profile::read_diamonds(), c.diamonds_after);
        EXPECT_EQ(ids(MissionManager::missions), c.ids_after);
        EXPECT_EQ(MissionManager::missions.back(), c.last_after);
        EXPECT_EQ(stored_queue(), MissionManager::missions);

        // Paid once: the button is gone, and the mission now in the slot is not complete.
        EXPECT_FALSE(shown("Claim", c.slot));
        // The click fails because the button is hidden. The direct call below goes around the
        // button, so the claim itself must refuse a mission that is not complete.
        EXPECT_FALSE(click_button("Claim" + std::to_string(c.slot)));
        c.slot == 1 ? board->ClaimReward1() : board->ClaimReward2();
        step();
        EXPECT_EQ(profile::read_cash().value(), c.cash_after);
        EXPECT_EQ(profile::read_diamonds(), c.diamonds_after);
        EXPECT_EQ(ids(MissionManager::missions), c.ids_after);
        EXPECT_TRUE(shown("BarPanel", c.slot));
        // The next mission moved into the slot, in its own words.
        const char* next[] = {"Destroy missiles", "Destroy bombs", "Destroy bombers"};
        // The table is indexed by mission id and holds only ids 0 to 2. In both cases the mission
        // that moves up is id 1, "Destroy bombs".
        EXPECT_EQ(label("Description", c.slot), next[c.ids_after[std::size_t(c.slot - 1)]]);
    }
}

TEST(MissionGrowth, RewardAndRequirementGrowInSinglePrecision) {
    // Reward / requirement after 1, 2 and 3 claims, by kind.
    const int grown[Mission::kKinds][3][2] = {
        {{2000, 100}, {4000, 180}, {8000, 260}},     {{6300, 9}, {13230, 14}, {27783, 19}},
        {{11000, 6}, {24200, 11}, {53240, 16}},     {{13799, 5}, {31737, 9}, {72995, 13}},
        {{3, 3}, {4, 5}, {6, 7}},                   {{8, 2}, {13, 3}, {22, 4}},
    };
    // The growth is cut, not rounded. Kind 5 starts at 5 with rate 0.7: 3.5 adds 3 and gives 8,
    // 5.6 adds 5 and gives 13, 9.1 adds 9 and gives 22. Its requirement just adds 1 each time.
    for (int k = 0; k < Mission::kKinds; ++k) {
        SCOPED_TRACE(k);
        // With a single mission in the queue, the move to the back ends at index 0 again, so the
        // same index can be claimed three times in a row.
        MissionManager::missions = {*Mission::templates[std::size_t(k)]};
        // A score other than 0 makes the reset by the first claim visible.
        MissionManager::missions[0].current_score = 30;
        for (int claim = 0; claim < 3; ++claim) {
            MissionManager::IncrementAndAppendMission(0);
            ASSERT_EQ(MissionManager::missions.size(), 1u);
            // Taken anew after each claim, since the claim rearranges the vector and an older
            // reference could dangle.
            const Mission& m = MissionManager::missions[0];
            EXPECT_EQ(m.reward, grown[k][claim][0]) << "claim " << claim + 1;
            EXPECT_EQ(m.required_score, grown[k][claim][1]) << "claim " << claim + 1;
            EXPECT_EQ(m.current_score, 0);
        }
    }
    // The jet's 6000 x 1.3 is 7799.9995 in single precision: 13799, not 13800. And the product is
    // rounded to single precision before it is cut: 10 x 0.7 is 7 there (6.9999999 in double).
    EXPECT_EQ(Mission::GrownReward(6000, 1.3f), 13799);
    EXPECT_EQ(Mission::GrownReward(10, 0.7f), 17);
    // The list is static and shared with the other tests of the process, so it must not keep the
    // single mission used here.
    MissionManager::launch_values.reset();
}

TEST(MissionGrowth, TheRewardStopsAtTheLargestInt) {
    // The expected value is the reward plus the cut product of reward and rate, held within the
    // int range. In the ordinary row, 72995 x 1.3 is about 94893.5, so 94893 is added.
    struct Case {
        int reward;
        float rate;
        int grown;
    };
    const Case cases[] = {
        {INT_MAX - 10, 1.3f, INT_MAX},     // the sum passes the limit
        {1000, 3e9f, INT_MAX},             // the growth alone passes it
        {INT_MAX, 0.0f, INT_MAX},          // a float of INT_MAX is 2^31: no growth still fits
        {-2000000000, 3.0f, INT_MIN},      // a damaged negative reward stops at the other end
        {72995, 1.3f, 72995 + 94893},      // ordinary growth is untouched
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mission::GrownReward(c.reward, c.rate), c.grown) << c.reward << " x " << c.rate;
}

TEST_F(MissionBoardTest, ADiamondClaimStopsAtTheLargestInt) {
    // Stored with its one required kill already made, so the claim is offered at the opening
    // without any event.
    Mission rich = kind(Mission::kNukeBomber, 1);
    rich.reward = 2000000000;
    store_queue({rich, kind(0), kind(1), kind(2), kind(3), kind(5)});
    profile::write_diamonds(5);
    open_board();
    EXPECT_EQ(label("Reward", 1), "2,000,000,000");
    ASSERT_TRUE(click_button("Claim1"));
    // The 2000000000 of the record added to 5 would still fit below 2147483647. It is the larger
    // payout, as in the claim test where a reward of 2 pays 4, that runs past the limit.
    EXPECT_EQ(profile::read_diamonds(), INT_MAX);
    EXPECT_EQ(MissionManager::missions.back().reward, INT_MAX);  // 2e9 + 1e9 stops at the limit
}

// A damaged stored queue, as the board finds it at its opening.
struct DamagedCase {
    // Also the source of the test's name, so the names must stay distinct once everything but
    // letters and digits is dropped.
    const char* name;
    // The board takes 1 for a stored queue; the cases with 7 and -1 expect a warning that quotes
    // the value.
    int flag;
    int count;                             // "missions_count"
    std::vector<std::string> records;      // "mission0", "mission1", ...
    // Valid records come first in their stored order, then the templates of the absent kinds by
    // rising id.
    std::vector<int> ids_after;            // the mended queue
    std::vector<int> scores_after;
    // One fragment is enough: where two records are damaged, only the first of them is named here.
    const char* logged;                    // a fragment of the warning
};

// Inherits the whole board fixture, so each damaged profile gets its own fresh game.
class DamagedQueueTest : public MissionBoardTest,
                         public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedQueueTest, IsRefilledFromTheTemplatesKeepingTheValidRecords) {
    const DamagedCase& c = GetParam();
    // The texts are stored as given, valid or not, and the count and flag are set apart from them,
    // so the three can contradict each other.
    for (std::size_t i = 0; i < c.records.size(); ++i)
        profile::set(keys::TextKey(keys::mission(int(i))), c.records[i]);
    profile::set(keys::MissionsCount, c.count);
    profile::set(keys::HasMissionsBeenAddedToList, c.flag);

    // Must exist before the opening, because the warning is logged while the board reads the
    // queue.
    eng::log::Capture log;
    open_board();
    EXPECT_TRUE(log.contains(eng::log::Level::Warning, c.logged));
    EXPECT_EQ(ids(MissionManager::missions), c.ids_after);
    std::vector<int> scores;
    for (const Mission& m : MissionManager::missions) scores.push_back(m.current_score);
    EXPECT_EQ(scores, c.scores_after);
    // Stored mended at once.
    EXPECT_EQ(profile::get(keys::HasMissionsBeenAddedToList), 1);
    EXPECT_EQ(profile::get(keys::MissionsCount), int(c.ids_after.size()));
    // Parses every stored record again, which shows that the damaged texts were overwritten and
    // not just skipped in memory.
    EXPECT_EQ(stored_queue(), MissionManager::missions);
    // And counted on: the first visible mission counts its kills.
    const int before = MissionManager::missions[0].current_score;
    kill(MissionManager::missions[0].mission_id);
    EXPECT_EQ(MissionManager::missions[0].current_score, before + 1);
}

// Gives the texts of whole queues; a single valid record is written as records({kind(1)})[0] in
// the cases below.
std::vector<std::string> records(std::vector<Mission> queue) {
    std::vector<std::string> out;
    for (const Mission& m : queue) out.push_back(m.ToJson());
    return out;
}

// For example, with records 1 and 3 unreadable, the valid 0, 2, 4, 5 stay in front and the
// templates 1 and 3 follow, giving {0, 2, 4, 5, 1, 3}. Progress in valid records is kept: the 4
// kills of the jet survive the refill of the two-record queue. A count of 2000000000 must end at
// the first missing record instead of being followed.
INSTANTIATE_TEST_SUITE_P(
    MissionBoard, DamagedQueueTest,
    testing::Values(
        DamagedCase{"a record that is no JSON",
                    1,
                    6,
                    {records({kind(0, 2)})[0], records({kind(1)})[0], "{\"mission_id\":2,",
                     records({kind(3)})[0], records({kind(4)})[0], records({kind(5)})[0]},
                    {0, 1, 3, 4, 5, 2},
                    {2, 0, 0, 0, 0, 0},
                    "mission2 does not read"},
        DamagedCase{"a record without its numbers",
                    1,
                    6,
                    {records({kind(0)})[0], R"({"mission_id":1,"reward":"many"})",
                     records({kind(2)})[0], R"([1,2,3])", records({kind(4)})[0],
                     records({kind(5)})[0]},
                    {0, 2, 4, 5, 1, 3},
                    {0, 0, 0, 0, 0, 0},
                    "mission1 does not read"},
        DamagedCase{"two records left",
                    1,
                    2,
                    records({kind(3, 4), kind(4)}),
                    {3, 4, 0, 1, 2, 5},
                    {4, 0, 0, 0, 0, 0},
                    "too short"},
        DamagedCase{"a count with no records", 1, 6, {}, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0},
                    "mission0 is missing"},
        DamagedCase{"a count far past the records",
                    1,
                    2000000000,
                    records({kind(5), kind(4), kind(3), kind(2), kind(1), kind(0, 7)}),
                    {5, 4, 3, 2, 1, 0},
                    {0, 0, 0, 0, 0, 7},
                    "mission6 is missing"},
        DamagedCase{"a flag of 7 over a good queue",
                    7,
                    6,
                    records({kind(2, 1), kind(0), kind(1), kind(3), kind(4), kind(5)}),
                    {2, 0, 1, 3, 4, 5},
                    {1, 0, 0, 0, 0, 0},
                    "holds 7"},
        DamagedCase{"a flag of -1 over nothing", -1, 0, {}, {0, 1, 2, 3, 4, 5},
                    {0, 0, 0, 0, 0, 0}, "holds -1"}),
    [](const testing::TestParamInfo<DamagedCase>& info) {
        // GoogleTest allows no spaces or punctuation in parameter names. The cast is needed
        // because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(MissionBoardTest, AMissionOfNoKindShowsNothingAndItsClaimRefillsTheBoard) {
    // A damaged profile: an unknown kind that needs no kills, beside a requirement below zero.
    Mission unknown = kind(0);
    // No template has id 9, and a requirement of 0 is met by a score of 0.
    unknown.mission_id = 9, unknown.required_score = 0, unknown.reward = 500;
    // Complete as well, since -3 is not below -5; the bar must show full instead of a ratio of two
    // negative numbers.
    Mission negative = kind(Mission::kMissiles, -3);
    negative.required_score = -5;
    // Three records fill the three slots exactly, so the opening does not refill the queue.
    store_queue({unknown, negative, kind(1)});
    profile::set(keys::MyCash, eng::Money(100));
    profile::write_diamonds(1);

    eng::log::Capture log;
    open_board();
    step(300);
    EXPECT_EQ(ids(MissionManager::missions), (std::vector<int>{9, 0, 1})) << "three: kept as is";
    EXPECT_EQ(label("Description", 1), "") << "no description of its own";
    EXPECT_EQ(label("Description", 2), "Destroy missiles");
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(shown("Claim", s));  // nothing to reach: complete, and no division by it
        EXPECT_NEAR(image("Bar", s).fill_amount, 1.0f, 1e-3f);
    }

    // Removing the unknown mission leaves only ids 0 and 1 for three slots, so kinds 2 to 5 are
    // added behind them.
    ASSERT_TRUE(click_button("Claim1"));  // pays nothing and leaves the board
    EXPECT_EQ(profile::read_cash(), eng::Money(100));
    EXPECT_EQ(profile::read_diamonds(), 1);
    EXPECT_EQ(ids(MissionManager::missions), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(log.contains(eng::log::Level::Warning, "too few missions"));
    EXPECT_EQ(stored_queue(), MissionManager::missions);
    // The queue is already refilled; the labels follow with the next frame.
    step();
    EXPECT_EQ(label("Description", 1), "Destroy missiles");
    EXPECT_EQ(label("Description", 3), "Destroy bombers");
}

TEST_F(MissionBoardTest, KillHandlersOutliveTheBoardsSceneAndAreAddedOnce) {
    open_board();
    // The load destroys the board's object, so whatever counts the kills below cannot depend on a
    // live MissionManager.
    ASSERT_TRUE(load_scene(kElsewhere));  // a battle: no board anywhere
    step();
    ASSERT_EQ(world().find_object_of_type<MissionManager>(true), nullptr);

    kill(Mission::kMissiles, 2);
    kill(Mission::kBomber);
    EXPECT_EQ(MissionManager::missions[0].current_score, 2);
    EXPECT_EQ(MissionManager::missions[2].current_score, 1);
    EXPECT_EQ(stored_queue(), MissionManager::missions);

    open_board();
    EXPECT_EQ(label("Score", 1), "2/20");
    // The one bomber kill made in the other scene completed the mission of slot 3, so its claim is
    // offered right at the opening.
    EXPECT_TRUE(shown("Claim", 3));
    // Two openings have happened by now. A second subscription would show as 2 listeners, and the
    // single kill below would then take the score from 2 to 4.
    for (int k = 0; k < Mission::kKinds; ++k)
        EXPECT_EQ((EventManager::Instance.get()->*kEvent[k]).listener_count(), 1u) << k;
    kill(Mission::kMissiles);
    EXPECT_EQ(MissionManager::missions[0].current_score, 3) << "one kill counts once";
}

TEST_F(MissionBoardTest, WithoutAHubTheBoardSubscribesAtItsNextOpening) {
    // The step lets the destruction take effect before the board looks for the hub.
    world().destroy(EventManager::Instance->game_object());
    step();
    eng::log::Capture log;
    open_board();
    // The flag must stay false after a failed attempt; if it were set, the next opening would take
    // the handlers for added and no kill would count.
    EXPECT_FALSE(MissionManager::isIncreamentMissionScoreSubcribed);
    EXPECT_TRUE(log.contains(eng::log::Level::Warning, "no event hub"));

    // A new hub alone changes nothing for the board already open, so the scene is loaded again to
    // let it subscribe.
    launch();
    open_board();
    EXPECT_TRUE(MissionManager::isIncreamentMissionScoreSubcribed);
    kill(Mission::kMissiles);
    EXPECT_EQ(MissionManager::missions[0].current_score, 1);
}

}  // namespace
