// The director's attack routines: salvos, drones, aircraft and the Rage bursts, timed in game time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/attackers/enemy_follow.h"
#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "campaign/level_changer.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

// Runs battles in a small hand-built scene and checks what the director sends, when, from where
// and aimed at what. A test sets GM's static fields, calls load() to build the scene around a GM,
// then steps game time. Templates carry a probe that appends each clone to the global g_spawns,
// and the tests filter that log by kind and compare it with the expected times and ranges. Times
// in the log count from g_t0, which load() renews, while the log itself is not emptied by load():
// a test that loads several battles and reads spawns must clear it in between.
constexpr int kBattleScene = 901;
constexpr double kFrame = 1.0 / 64;  // exact in binary: waits of whole frames land exactly

// Kinds of template, written by the probe of each clone.
enum Kind {
    // Zero is left out because it is the probe's default, so a probe whose kind was not set cannot
    // pass for a real one. The two Rage templates of one launcher are neighbours so that of(lo,
    // hi) can take them as one range.
    kLauncher1 = 1,
    kLauncher2 = 2,
    kRage1a = 11,
    kRage1b = 12,
    kRage2a = 13,
    kRage2b = 14,
    kDrone = 20,
    kAircraft0 = 30,  // + index in enemy_aircrafts
};

struct Spawn {
    int kind;
    double time;
    eng::Vec3 pos;
    float rot_z;
    // Lets a test look at the clone's steering after the launch; the other fields are copies taken
    // when it woke and stay as they were then.
    eng::Ref<eng::GameObject> obj;
};
// Global because the probes are created by the engine from templates and have no way to reach the
// test object. Entries stand in the order of the launches, which the gap checks rely on.
std::vector<Spawn> g_spawns;
double g_t0 = 0;  // game time at which the battle scene was loaded

// Logs every clone the routines make, at the moment it is made.
class SpawnProbe : public eng::Component {
public:
    // Set on the template after the component is added; clones carry the value, so it is already
    // right when their awake() logs it.
    int kind = 0;
    void awake() override {
        g_spawns.push_back({kind, eng::World::current().time() - g_t0, transform().position(),
                            transform().rotation().z_degrees(), game_object()});
    }
};


// What load() puts into the scene. The defaults give a full battle without Rage arrays, and a test
// names only the fields it changes, as in load({.drone = false}). Emptying a part leaves the
// matching GM field unset, which is how missing templates are tested.
struct Battle {
    std::string scene = "USA";
    int buildings = 13;
    bool missiles = true;
    bool second_steered = true;  // enemyMissile[1] carries EnemyFollow
    bool rage_arrays = false;
    bool drone = true;
    std::vector<std::string> aircraft = {"jet", "jet", "jet"};  // tags of enemy_aircrafts
};

// Fixture that starts tests with an empty log and a frame of exactly 1/64 s, and offers the scene
// builder and the log filters.
class AttackRoutinesTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        // Must come before the base set-up, so that the set-up and all that follows already see
        // this frame length.
        frame_time = float(kFrame);
        HeadlessTest::SetUp();
        play_level_one();
        // Cleared last, so that nothing logged during the set-up counts as part of the test's
        // battle.
        g_spawns.clear();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        // The log is global and holds handles to scene objects, so it is emptied once more after
        // the base class has finished with the world.
        g_spawns.clear();
    }

    // Builds an inactive pattern for one kind. The rotation differs between kinds so that the log
    // shows whose rotation a clone was launched with; steered adds the EnemyFollow that the aim
    // checks read.
    static eng::GameObject& make_template(eng::World& w, int kind, const std::string& tag,
                                          float rot_z, bool steered) {
        auto& t = w.create_template("t" + std::to_string(kind));
        t.set_tag(tag);
        t.transform().set_rotation(eng::Quat::euler(0, 0, rot_z));
        t.add_component<SpawnProbe>().kind = kind;
        if (steered) t.add_component<EnemyFollow>().isRocket = true;  // keeps its target
        return t;
    }

    // Registers the scene under the same number for every battle, loads it and returns its live
    // GM. GM's static fields, such as the level, the waves and the Rage flags, have to be set
    // before the call, since the routines start with the scene. The builder takes its own copy of
    // b because b usually refers to a temporary of the caller.
    GM& load(const Battle& b) {
        world().scenes().add(kBattleScene, b.scene, [b](eng::World& w) {
            // The row runs from x = -36 in steps of 6; with 13 buildings the last is at -36 + 72 =
            // 36, so the row is symmetric and building i mirrors building 12 - i.
            for (int i = 0; i < b.buildings; ++i) {
                auto& o = w.create("building" + std::to_string(i));
                o.set_tag("buildings");
                o.transform().set_position(eng::Vec3{-36.0f + 6.0f * float(i), -14.0f, 0});
            }
            auto& gm = w.create("GM").add_component<GM>();
            if (b.missiles) {
                // The first template is turned by 180 and the second by 90 on purpose: a clone of
                // the second logged at 180 proves that it took the first one's rotation.
                gm.enemyMissile.emplace_back(make_template(w, kLauncher1, "missile", 180, true));
                gm.enemyMissile.emplace_back(
                    make_template(w, kLauncher2, "missile", 90, b.second_steered));
            }
            if (b.rage_arrays) {
                gm.rage_enemy_missile_type1 = {make_template(w, kRage1a, "missile", 10, true),
                                               make_template(w, kRage1b, "missile", 20, true)};
                gm.rage_enemy_missile_type2 = {make_template(w, kRage2a, "missile", 30, true),
                                               make_template(w, kRage2b, "missile", 40, true)};
            }
            if (b.drone) gm.shahed_drone = make_template(w, kDrone, "Bomb", 0, false);
            for (size_t i = 0; i < b.aircraft.size(); ++i)
                gm.enemy_aircrafts.emplace_back(
                    make_template(w, kAircraft0 + int(i), b.aircraft[i], 0, false));
        });
        // Taken just before the load, so a delay that starts with the scene reads directly as the
        // logged time: a first missile after 4 s has time 4.0.
        g_t0 = world().time();
        EXPECT_TRUE(load_scene(kBattleScene));
        GM* gm = GM::live.get();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }

    // Runs until t seconds of game time since the battle was loaded.
    void run_until(double t) {
        while (world().time() - g_t0 + 1e-9 < t) step();
    }

    // Keeps the spawns whose kind lies in lo to hi, both included, in launch order. It returns
    // copies, so a result does not grow with later steps and must be fetched again.
    static std::vector<Spawn> of(int lo, int hi) {
        std::vector<Spawn> out;
        for (const Spawn& s : g_spawns)
            if (s.kind >= lo && s.kind <= hi) out.push_back(s);
        return out;
    }
    static std::vector<Spawn> of(int kind) { return of(kind, kind); }
    // Covers indices 0 to 9 of enemy_aircrafts; a battle with more aircraft templates would need a
    // wider range.
    static std::vector<Spawn> aircraft() { return of(kAircraft0, kAircraft0 + 9); }
};

bool whole(float v) { return std::floor(v) == v; }

// ---------------------------------------------------------------- salvo launchers

TEST_F(AttackRoutinesTest, LevelOneThreeWavesIsThreeSalvosOfEight) {
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 3;
    GM& gm = load({});
    // The first salvo leaves at 4, 5, ... 11 s and its last pause ends at 12 s. The wave must
    // still be uncounted one frame earlier, which pins the count to the end of the salvo and not
    // to its last launch.
    run_until(12 - kFrame);
    EXPECT_EQ(GM::AttackTimer, 3);
    run_until(12);
    EXPECT_EQ(GM::AttackTimer, 2);  // after the eighth missile and its pause
    run_until(48 - kFrame);
    EXPECT_EQ(GM::AttackTimer, 1);
    run_until(48);
    EXPECT_EQ(GM::AttackTimer, 0);
    // A fourth salvo would begin at 4 + 3 x 18 = 58 s, so running on to 90 s shows that no wave
    // follows the third.
    run_until(90);

    const auto missiles = of(kLauncher1);
    ASSERT_EQ(missiles.size(), 24u);
    EXPECT_TRUE(of(kLauncher2).empty());
    EXPECT_TRUE(of(kDrone).empty());
    EXPECT_TRUE(aircraft().empty());

    struct Slot {
        float lo, hi;
    };
    // One x range per missile of a salvo, in launch order; the ranges are not sorted from left to
    // right.
    const Slot slots[8] = {{9, 11.4f},  {5, 6.4f},       {-5.4f, 3.4f}, {-12, -9},
                           {-28.4f, -20.3f}, {-37, -34.7f}, {12.7f, 16.6f}, {33.6f, 37.7f}};
    for (size_t k = 0; k < missiles.size(); ++k) {
        const int salvo = int(k / 8), i = int(k % 8);
        const Spawn& m = missiles[k];
        SCOPED_TRACE("salvo " + std::to_string(salvo) + " missile " + std::to_string(i));
        EXPECT_NEAR(m.time, 4.0 + 18.0 * salvo + i, 1e-6);  // 8 x 1 s + 6 s + 4 s a cycle
        EXPECT_GE(m.pos.x, slots[i].lo);
        EXPECT_LE(m.pos.x, slots[i].hi);
        EXPECT_GE(m.pos.y, 20.0f);
        EXPECT_LE(m.pos.y, 29.0f);
        // Heights are drawn in whole units, so 20 and 29 pass but 24.5 would not.
        EXPECT_TRUE(whole(m.pos.y));
        EXPECT_NEAR(m.rot_z, 180.0f, 1e-3);
        // Each salvo aims at the buildings in the order the last one left them: mirrored.
        const int building = salvo % 2 == 0 ? i : 12 - i;
        ASSERT_TRUE(m.obj);
        const eng::Vec2 target = m.obj->get_component<EnemyFollow>()->target;
        EXPECT_EQ(target.x, -36.0f + 6.0f * float(building));
        // The aim point lies 2 below the building's own y of -14. For x, missile 0 of the second
        // salvo takes building 12 and so aims at -36 + 72 = 36.
        EXPECT_EQ(target.y, -16.0f);
    }
    EXPECT_EQ(gm.buildingslocation.front().x, 36.0f);  // reversed three times
}

TEST_F(AttackRoutinesTest, LauncherTimingsByLevelAndScene) {
    struct Row {
        int level;
        const char* scene;
        int n1;
        float between1, after1;
        int n2;  // 0: the second launcher does not run
        float between2, after2;
    };
    const Row rows[] = {
        {1, "USA", 8, 1.0f, 6.0f, 0, 0, 0},        {4, "Russia", 8, 1.0f, 6.0f, 0, 0, 0},
        {5, "USA", 8, 1.0f, 6.0f, 5, 2.5f, 10},    {6, "Russia", 8, 0.8f, 5.0f, 5, 2.5f, 10},
        {15, "China", 8, 0.8f, 5.0f, 5, 2.5f, 10}, {16, "Israel", 8, 0.5f, 4.5f, 5, 1.5f, 8},
        {40, "Iran", 8, 0.5f, 4.5f, 5, 1.5f, 8},   {3, "DPRK", 5, 1.0f, 6.0f, 0, 0, 0},
        {5, "DPRK", 5, 1.0f, 6.0f, 3, 2.5f, 10},   {20, "DPRK", 5, 0.5f, 4.5f, 3, 1.5f, 8},
    };
    for (const Row& r : rows) {
        next_battle();
        g_spawns.clear();
        GM::levelBeingPlayed = r.level;
        GM::AttackTimer = 100;
        GM& gm = load({.scene = r.scene});
        SCOPED_TRACE(std::string(r.scene) + " level " + std::to_string(r.level));
        // First delay, salvo, pause, then the first delay again. Level 6 in Russia gives 4 + 8 x
        // 0.8 + 5 + 4 = 19.4 s, and its second launcher 9 + 5 x 2.5 + 10 + 9 = 40.5 s.
        const double second_salvo = 4.0 + r.n1 * r.between1 + r.after1 + 4.0;
        const double second_salvo2 = 9.0 + r.n2 * r.between2 + r.after2 + 9.0;
        // Stops shortly after the earlier of the two repeat salvos. The 0.2 s must cover waits
        // that end late on a frame, yet stay below the shortest gap of 0.5 s, or a second missile
        // of the new salvo would break the size check below.
        run_until(std::min(second_salvo, r.n2 ? second_salvo2 : 1e9) + 0.2);

        EXPECT_FLOAT_EQ(gm.time_between_each_missile1, r.between1);
        EXPECT_FLOAT_EQ(gm.time_before_next_spwan1, r.after1);
        const auto first = of(kLauncher1);
        ASSERT_EQ(int(first.size()), r.n1 + 1);  // the first salvo and the second's first missile
        // The tolerance grows with i because 0.8 s is 51.2 frames: each such wait can end up to
        // one frame late, and the delays add up. The second launcher's 2.5 and 1.5 s are whole
        // frames, so its times are checked without this allowance.
        for (int i = 0; i < r.n1; ++i)
            EXPECT_NEAR(first[size_t(i)].time, 4.0 + i * r.between1, i * kFrame + 1e-6);
        EXPECT_NEAR(first.back().time, second_salvo, r.n1 * kFrame + 1e-6);

        const auto second = of(kLauncher2);
        if (r.n2 == 0) {
            EXPECT_TRUE(second.empty());
            continue;
        }
        EXPECT_FLOAT_EQ(gm.time_between_each_missile2, r.between2);
        EXPECT_FLOAT_EQ(gm.time_before_next_spwan2, r.after2);
        ASSERT_GE(int(second.size()), r.n2);
        for (int i = 0; i < r.n2; ++i) {
            EXPECT_NEAR(second[size_t(i)].time, 9.0 + i * r.between2, 1e-6);
            // Launched with the first launcher's rotation, aimed like the first.
            EXPECT_NEAR(second[size_t(i)].rot_z, 180.0f, 1e-3);
            EXPECT_EQ(second[size_t(i)].obj->get_component<EnemyFollow>()->target.y, -16.0f);
        }
        if (second.size() > size_t(r.n2)) {
            EXPECT_NEAR(second[size_t(r.n2)].time, second_salvo2, 1e-6);
        }
    }
}

TEST_F(AttackRoutinesTest, BothLaunchersShareTheWaves) {
    GM::levelBeingPlayed = 5;
    GM::AttackTimer = 2;
    load({.drone = false, .aircraft = {}});
    run_until(12);
    EXPECT_EQ(GM::AttackTimer, 1);  // the first launcher's salvo
    // Half a second before the first launcher's next salvo would start at 12 + 6 + 4 = 22 s. By
    // then the second launcher has used the last wave, so the first sends nothing more and the
    // count stays at 0 instead of going below.
    run_until(21.5);
    EXPECT_EQ(GM::AttackTimer, 0);  // 9 s + 5 x 2.5 s: the second launcher's salvo
    run_until(80);
    EXPECT_EQ(of(kLauncher1).size(), 8u);
    EXPECT_EQ(of(kLauncher2).size(), 5u);
    EXPECT_EQ(GM::AttackTimer, 0);
}

TEST_F(AttackRoutinesTest, LauncherFindingNoWavesLeftStopsForGood) {
    GM::levelBeingPlayed = 5;
    GM::AttackTimer = 0;
    load({});
    run_until(40);
    EXPECT_TRUE(of(kLauncher1, kLauncher2).empty());

    // Waves cleared during a launcher's pause: the next delay ends with nothing sent, and
    // nothing later either, even when the waves come back.
    next_battle();
    g_spawns.clear();
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 1;
    load({});
    // The only salvo ends at 12 s and the next delay at 12 + 6 + 4 = 22 s, so at 30 s the launcher
    // has already found no waves and stopped. Restoring the waves any earlier than 22 s would test
    // something else.
    run_until(30);
    EXPECT_EQ(of(kLauncher1).size(), 8u);
    GM::AttackTimer = 5;
    run_until(60);
    EXPECT_EQ(of(kLauncher1).size(), 8u);
}

TEST_F(AttackRoutinesTest, SecondLauncherSkipsATemplateWithoutSteering) {
    GM::levelBeingPlayed = 5;
    GM::AttackTimer = 10;
    load({.second_steered = false});
    // The second launcher's empty salvo ends at 9 + 5 x 2.5 = 21.5 s and the first launcher's next
    // one starts at 22 s. Stopping between them keeps the counts at 8 missiles and 10 - 2 = 8
    // waves.
    run_until(21.75);  // both launchers' first salvos are over
    EXPECT_TRUE(of(kLauncher2).empty());
    EXPECT_EQ(of(kLauncher1).size(), 8u);
    EXPECT_EQ(GM::AttackTimer, 8);  // its salvo still counts as a wave
}

TEST_F(AttackRoutinesTest, FewerBuildingsThanSlotsLeavesTheRestUnaimed) {
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 1;
    load({.buildings = 3});
    run_until(13);
    const auto missiles = of(kLauncher1);
    ASSERT_EQ(missiles.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const eng::Vec2 t = missiles[i].obj->get_component<EnemyFollow>()->target;
        if (i < 3) {
            EXPECT_EQ(t.x, -36.0f + 6.0f * float(i));
            EXPECT_EQ(t.y, -16.0f);
        } else {
            // With no building left for its slot a missile is still launched, but its target keeps
            // the value (0, 0).
            EXPECT_EQ(t.x, 0.0f);
            EXPECT_EQ(t.y, 0.0f);
        }
    }
}

TEST_F(AttackRoutinesTest, PausedGameSendsNothing) {
    GM::levelBeingPlayed = 5;
    GM::AttackTimer = 10;
    load({});
    eng::Time::set_time_scale(0);
    // Frames are counted here because game time stands still: run_until() waits for game time and
    // would never return at time scale 0.
    step(64 * 30);  // half a minute of real time
    EXPECT_TRUE(g_spawns.empty());
    eng::Time::set_time_scale(1);
    run_until(4);
    ASSERT_EQ(of(kLauncher1).size(), 1u);
    // Still 4 s after the load in game time, so the pause neither used up nor restarted the
    // launcher's first delay.
    EXPECT_NEAR(of(kLauncher1)[0].time, 4.0, 1e-6);
}

// ---------------------------------------------------------------- Rage salvos

TEST_F(AttackRoutinesTest, RageSalvosDrawTheirSizesAndTemplates) {
    GM::IsCapitalRageMode = true;
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM& gm = load({.scene = "Rage", .rage_arrays = true, .drone = false, .aircraft = {}});
    run_until(120);
    EXPECT_TRUE(of(kLauncher1, kLauncher2).empty());  // the level templates are not used
    EXPECT_FLOAT_EQ(gm.time_between_each_missile1, 1.0f);
    EXPECT_FLOAT_EQ(gm.time_before_next_spwan1, 6.0f);
    EXPECT_FLOAT_EQ(gm.time_before_next_spwan2, 10.0f);

    // Split each launcher's log into salvos by the gaps between them.
    auto salvos = [](const std::vector<Spawn>& log, double max_gap) {
        std::vector<std::vector<Spawn>> out;
        for (const Spawn& s : log) {
            if (out.empty() || s.time - out.back().back().time > max_gap) out.emplace_back();
            out.back().push_back(s);
        }
        return out;
    };
    // The limits lie between the longest gap inside a salvo and the pause after it: 1 s against
    // more than 6 s for the first launcher, 3.5 s plus a frame against more than 10 s for the
    // second.
    const auto first = salvos(of(kRage1a, kRage1b), 1.5);
    const auto second = salvos(of(kRage2a, kRage2b), 3.6);
    ASSERT_GE(first.size(), 4u);
    ASSERT_GE(second.size(), 3u);
    bool saw_a = false, saw_b = false;
    for (size_t s = 0; s + 1 < first.size(); ++s) {  // the last may still be under way
        EXPECT_GE(first[s].size(), 4u);
        EXPECT_LE(first[s].size(), 7u);
        for (const Spawn& m : first[s]) {
            EXPECT_NEAR(m.rot_z, m.kind == kRage1a ? 10.0f : 20.0f, 1e-3);  // its own rotation
            (m.kind == kRage1a ? saw_a : saw_b) = true;
        }
    }
    EXPECT_TRUE(saw_a && saw_b);
    for (size_t s = 0; s + 1 < second.size(); ++s) {
        EXPECT_GE(second[s].size(), 1u);
        EXPECT_LE(second[s].size(), 5u);
        // The second launcher's own Rage templates are turned by 30 and 40, so 180 can only come
        // from enemyMissile[0]. This is why the battle keeps its level templates although none of
        // them is launched.
        for (const Spawn& m : second[s]) EXPECT_NEAR(m.rot_z, 180.0f, 1e-3);  // enemyMissile[0]'s
        // One pause drawn per salvo, used between all its missiles.
        for (size_t i = 1; i < second[s].size(); ++i) {
            const double gap = second[s][i].time - second[s][i - 1].time;
            EXPECT_GE(gap, 2.0 - 1e-6);
            EXPECT_LE(gap, 3.5 + kFrame);
            // Compares each gap with the salvo's first one. A salvo of a single missile has no gap
            // and skips the loop, so index 1 exists whenever it is read.
            EXPECT_NEAR(gap, second[s][1].time - second[s][0].time, kFrame + 1e-6);
        }
    }
}

// ---------------------------------------------------------------- drones and aircraft

TEST_F(AttackRoutinesTest, DroneAndAircraftCountsByLevel) {
    struct Row {
        int level;
        bool rage;
        int drones;    // -1: the drone routine does not start
        int aircraft;  // -1: the aircraft routine does not start
    };
    // In the ordinary rows drones number the level minus 2, from level 3 to 15, and aircraft the
    // level minus 1, from level 2: level 5 gives 3 and 4. Level 16 marks the end of the drones,
    // and Rage replaces both counts with 1000.
    const Row rows[] = {
        {1, false, -1, -1}, {2, false, -1, 1}, {3, false, 1, 2},   {5, false, 3, 4},
        {15, false, 13, 14}, {16, false, -1, 15}, {30, false, -1, 29}, {25, true, 1000, 1000},
    };
    for (const Row& r : rows) {
        next_battle();
        GM::levelBeingPlayed = r.level;
        GM::IsBankRageMode = r.rage;
        GM::AttackTimer = 100;
        GM& gm = load({.scene = r.rage ? "Rage" : "USA"});
        // One frame is enough for the routines to set their counts and draw their first delays,
        // and too short for anything to be sent, so the counts are still whole.
        step();
        SCOPED_TRACE("level " + std::to_string(r.level));
        if (r.drones < 0) {
            EXPECT_EQ(gm.number_of_drones_to_spawn, 0);
        } else {
            EXPECT_EQ(gm.number_of_drones_to_spawn, r.drones);
            EXPECT_GE(gm.droneFirstSpawnTime, 10.0f);
            EXPECT_LE(gm.droneFirstSpawnTime, 15.0f);
        }
        if (r.aircraft < 0) {
            EXPECT_EQ(gm.number_of_aircraft_to_spawn, 0);
        } else {
            EXPECT_EQ(gm.number_of_aircraft_to_spawn, r.aircraft);
            EXPECT_GE(gm.aircraft_first_spawn_time, 3.0f);
            EXPECT_LE(gm.aircraft_first_spawn_time, 6.0f);
            EXPECT_EQ(gm.number_of_aircrafts_spawned, 0);
            EXPECT_EQ(gm.number_of_aircrafts_before_overspawn, 6);
        }
    }
    // The routines that were not started send nothing over a long battle.
    next_battle();
    g_spawns.clear();
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 100;
    load({});
    run_until(120);
    EXPECT_TRUE(of(kDrone).empty());
    EXPECT_TRUE(aircraft().empty());
}

TEST_F(AttackRoutinesTest, LevelFiveSendsThreeDronesAndFourLowAircraft) {
    GM::levelBeingPlayed = 5;
    GM::AttackTimer = 100;
    GM& gm = load({});
    // The slowest draws end at about 15 + 2 x 20 = 55 s for the drones and 6 + 3 x 15 = 51 s for
    // the aircraft. The rest of the time shows that neither routine sends more than its count.
    run_until(150);

    const auto drones = of(kDrone);
    ASSERT_EQ(drones.size(), 3u);
    EXPECT_GE(drones[0].time, 10.0 - 1e-6);
    EXPECT_LE(drones[0].time, 15.0 + kFrame);
    for (size_t i = 0; i < drones.size(); ++i) {
        if (i) {
            EXPECT_GE(drones[i].time - drones[i - 1].time, 10.0 - 1e-6);
            EXPECT_LE(drones[i].time - drones[i - 1].time, 20.0 + kFrame);
        }
        EXPECT_EQ(std::fabs(drones[i].pos.x), 40.0f);
        EXPECT_GE(drones[i].pos.y, 4.0f);
        EXPECT_LE(drones[i].pos.y, 8.0f);
    }
    EXPECT_EQ(gm.number_of_drones_to_spawn, 0);
    EXPECT_EQ(gm.droneFirstSpawnTime, 0.0f);
    EXPECT_EQ(gm._drone_spawn_positionx, drones.back().pos.x);

    const auto planes = aircraft();
    ASSERT_EQ(planes.size(), 4u);
    EXPECT_GE(planes[0].time, 3.0 - 1e-6);
    EXPECT_LE(planes[0].time, 6.0 + kFrame);
    for (size_t i = 0; i < planes.size(); ++i) {
        if (i) {
            EXPECT_GE(planes[i].time - planes[i - 1].time, 10.0 - 1e-6);
            EXPECT_LE(planes[i].time - planes[i - 1].time, 15.0 + kFrame);
        }
        // The battle has a third aircraft template, which this level must not pick.
        EXPECT_TRUE(planes[i].kind == kAircraft0 || planes[i].kind == kAircraft0 + 1);
        EXPECT_EQ(std::fabs(planes[i].pos.x), 40.0f);
        EXPECT_GE(planes[i].pos.y, 4.0f);
        EXPECT_LE(planes[i].pos.y, 8.0f);
    }
    EXPECT_EQ(gm.number_of_aircraft_to_spawn, 0);
    EXPECT_EQ(gm.aircraft_spawn_positionx, planes.back().pos.x);
}

TEST_F(AttackRoutinesTest, AircraftTypeBandsByLevel) {
    struct Row {
        int level;
        int highest;  // highest template index allowed
    };
    // The levels sit on both sides of the band edges: 9 and 10, 19 and 20, 29 and 30. From level
    // 30 only index 0 is allowed again. The check is an upper limit, since the draws need not
    // reach the highest index.
    const Row rows[] = {{2, 0}, {4, 0}, {9, 1}, {10, 2}, {19, 2}, {20, 5}, {29, 5}, {30, 0}};
    for (const Row& r : rows) {
        next_battle();
        g_spawns.clear();
        GM::levelBeingPlayed = r.level;
        GM::AttackTimer = 1000;
        load({.missiles = false,
              .drone = false,
              .aircraft = {"jet", "jet", "jet", "jet", "jet", "jet"}});
        run_until(120);
        SCOPED_TRACE("level " + std::to_string(r.level));
        ASSERT_FALSE(aircraft().empty());
        for (const Spawn& p : aircraft()) EXPECT_LE(p.kind - kAircraft0, r.highest);
    }
}

TEST_F(AttackRoutinesTest, BombersFlyHighAndIcbmsDropFromAbove) {
    struct Row {
        const char* tag;
        float x_lo, x_hi, y_lo, y_hi;
        bool sides;  // x is +40 or -40
    };
    const Row rows[] = {{"jet", 0, 0, 4, 8, true},
                        {"Bomber", 0, 0, 13, 15, true},
                        {"ICBM", -25, 25, 22, 22, false}};
    for (const Row& r : rows) {
        // Side, height and x are drawn at random, so each tag is tried in several battles.
        for (int rep = 0; rep < 4; ++rep) {
            next_battle();
            g_spawns.clear();
            GM::levelBeingPlayed = 2;  // one aircraft, type 0
            GM::AttackTimer = 100;
            load({.missiles = false, .drone = false, .aircraft = {r.tag}});
            // Level 2 sends its one aircraft after 3 to 6 s, so 7 s is past the latest launch.
            run_until(7);
            SCOPED_TRACE(r.tag);
            ASSERT_EQ(aircraft().size(), 1u);
            const eng::Vec3 p = aircraft()[0].pos;
            if (r.sides) {
                EXPECT_EQ(std::fabs(p.x), 40.0f);
            } else {
                EXPECT_GE(p.x, r.x_lo);
                EXPECT_LE(p.x, r.x_hi);
            }
            EXPECT_GE(p.y, r.y_lo);
            EXPECT_LE(p.y, r.y_hi);
        }
    }
}

TEST_F(AttackRoutinesTest, RoutinesWithoutTemplatesSendNothing) {
    GM::levelBeingPlayed = 10;
    GM::AttackTimer = 3;
    // One aircraft template where level 10 may ask for index 1 or 2.
    GM& gm = load({.missiles = false, .drone = false, .aircraft = {"jet"}});
    run_until(200);
    EXPECT_TRUE(of(kDrone).empty());
    EXPECT_TRUE(of(kLauncher1, kLauncher2).empty());
    for (const Spawn& p : aircraft()) EXPECT_EQ(p.kind, kAircraft0);
    // The count falls only when a drone is really sent, so it keeps its starting value of 10 - 2 =
    // 8. The waves behave differently: they are used up even when a salvo has no template.
    EXPECT_EQ(gm.number_of_drones_to_spawn, 8);  // nothing sent, nothing counted
    EXPECT_EQ(GM::AttackTimer, 0);  // the salvos still pass

    next_battle();
    g_spawns.clear();
    GM::levelBeingPlayed = 5;
    GM::AttackTimer = 3;
    GM& bare = load({.missiles = false, .drone = false, .aircraft = {}});
    run_until(100);
    EXPECT_TRUE(g_spawns.empty());
    EXPECT_EQ(bare.number_of_aircraft_to_spawn, 4);
}

// ---------------------------------------------------------------- Rage aircraft bursts

TEST_F(AttackRoutinesTest, RageAircraftComeInBurstsFromTheSixth) {
    GM::IsOilRigRageMode = true;
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM& gm = load({.scene = "Rage", .missiles = false, .drone = false});

    // Up to the sixth aircraft: no burst, pauses of 7 to 14 s.
    for (size_t n = 1; n <= 6; ++n) {
        // The limit of 20 s is above the longest pause of 14 s, so a routine that stalls fails
        // here instead of hanging the test.
        ASSERT_TRUE(step_until([&] { return aircraft().size() == n; }, 64 * 20));
        if (n < 6) {
            EXPECT_FALSE(gm.IsAircraftsOverSpawn) << n;
            EXPECT_EQ(gm.number_of_aircrafts_before_overspawn, 6);
            EXPECT_GE(gm.aircraft_next_spawn_time, 7.0f);
            EXPECT_LE(gm.aircraft_next_spawn_time, 14.0f);
        }
        if (n > 1) {
            const auto p = aircraft();
            EXPECT_GE(p[n - 1].time - p[n - 2].time, 7.0 - 1e-6);
            EXPECT_LE(p[n - 1].time - p[n - 2].time, 14.0 + kFrame);
        }
    }
    EXPECT_EQ(gm.number_of_aircrafts_spawned, 6);
    ASSERT_TRUE(gm.IsAircraftsOverSpawn);
    // The burst starts on the sixth aircraft because 6 % 6 is 0, and the divisor moves to 7 in the
    // same frame.
    EXPECT_EQ(gm.number_of_aircrafts_before_overspawn, 7);
    const double burst_start = world().time() - g_t0;

    // The burst: aircraft every 1 to 3 s for 5 to 10 s; no second burst starts meanwhile.
    const size_t at_start = aircraft().size();
    ASSERT_TRUE(step_until(
        [&] {
            // Checked on every frame of the burst: should the count reach 7 while it runs, 7 % 7
            // is 0 as well, but the divisor must not move to 8.
            EXPECT_EQ(gm.number_of_aircrafts_before_overspawn, 7);
            return !gm.IsAircraftsOverSpawn;
        },
        64 * 12));
    const double burst_len = world().time() - g_t0 - burst_start;
    EXPECT_GE(burst_len, 5.0 - 1e-6);
    EXPECT_LE(burst_len, 10.0 + kFrame);
    const auto p = aircraft();
    // At least one is certain, since a burst lasts 5 s or more and its pauses are 3 s at most. The
    // gap loop below starts from the sixth aircraft, so the pause that opens the burst is checked
    // too.
    EXPECT_GE(p.size(), at_start + 1);
    for (size_t i = at_start; i < p.size(); ++i) {
        EXPECT_GE(p[i].time - p[i - 1].time, 1.0 - 1e-6);
        EXPECT_LE(p[i].time - p[i - 1].time, 3.0 + kFrame);
    }
    EXPECT_GE(gm.aircraft_next_spawn_time, 7.0f);
    EXPECT_LE(gm.aircraft_next_spawn_time, 14.0f);

    // Over a long battle every burst starts on a multiple of the divisor, which grows by one.
    int bursts = 1;
    bool running = false;
    int divisor = gm.number_of_aircrafts_before_overspawn;
    for (int f = 0; f < 64 * 600; ++f) {
        step();
        // Only the change from quiet to burst counts, so a burst is counted once however many
        // frames it lasts.
        if (gm.IsAircraftsOverSpawn && !running) {
            ++bursts;
            // Tested against the old divisor, on the frame the burst starts and before another
            // aircraft can raise the count. The local copy is renewed only after both checks; on
            // frames without a new burst the divisor must equal that copy.
            EXPECT_EQ(gm.number_of_aircrafts_spawned % divisor, 0);
            EXPECT_EQ(gm.number_of_aircrafts_before_overspawn, divisor + 1);
            divisor = gm.number_of_aircrafts_before_overspawn;
        }
        EXPECT_EQ(gm.number_of_aircrafts_before_overspawn, divisor);
        running = gm.IsAircraftsOverSpawn;
    }
    EXPECT_GE(bursts, 2);
    // The director's own count, the probe's log and the remaining part of the 1000 must agree, so
    // no aircraft is sent uncounted or counted without being sent, in bursts as well as between
    // them.
    EXPECT_EQ(gm.number_of_aircrafts_spawned, int(aircraft().size()));
    EXPECT_EQ(gm.number_of_aircraft_to_spawn, 1000 - int(aircraft().size()));
}

}  // namespace
