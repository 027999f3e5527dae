// The seventeen missile launchers as the battle builds them: placement and facing, stock and
// magazine, the tap conditions, the firing-point cycle, the reload form, bought missiles, the
// rail, turret and fuse shapes, the empty click, and the interceptor each shot joins to a marker.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/audio/audio.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "scenes/templates/weapon_arsenal.h"
#include "scenes/templates/weapon_kit.h"
#include "tests/fixtures/headless.h"
#include "weapons/guidance/akash_missile.h"
#include "weapons/guidance/hq9_missile.h"
#include "weapons/guidance/iron_dome_missile.h"
#include "weapons/guidance/nike_hercules_missile.h"
#include "weapons/guidance/patriot_missile.h"
#include "weapons/guidance/proximity_detector.h"
#include "weapons/guidance/radar.h"
#include "weapons/guidance/s400_missile.h"
#include "weapons/guidance/starstreak_missile.h"
#include "weapons/guidance/strela10_missile.h"
#include "weapons/guidance/tor_m2e_missile.h"
#include "weapons/guidance/tunguska_missile.h"
#include "weapons/launchers/launchers.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using launchers::MissileLauncher;

constexpr int kTestScene = 904;
const Vec2 kSky{640, 200};  // above the city, in screen pixels

class Launchers : public testing_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        world().scenes().add(kTestScene, "USA", [this](eng::World& w) { build(w); });
    }
    void TearDown() override {
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    void build(eng::World& w) {
        GameObject& cam = w.create("Main Camera");
        cam.set_tag("MainCamera");
        cam.transform().set_position(Vec3{0, 0, -10});
        cam.add_component<eng::Camera>().orthographic_size = 20;
        GameObject& voice = w.create("CommandVoiceOver");
        voice.set_tag("CommandVoiceOver");
        voice_ = &voice.add_component<eng::AudioSource>(scenes::kVoiceClip);
        const scenes::WeaponKit kit = scenes::build_weapon_kit(w);
        // Held by an inactive object: the test activates the weapon itself.
        GameObject& holder = w.create("Spawner");
        holder.set_active(false);
        spawner_ = &holder.add_component<DefenseWeaponSpawner>();
        scenes::build_launchers(w, kit, *spawner_);
    }

    // A fresh battle with this weapon active, past its first frame.
    template <class L>
    L& activate(const char* weapon_id) {
        EXPECT_TRUE(world().load_scene_now(kTestScene));
        GameObject* obj = spawner_->weapon_field(weapon_id)->get();
        EXPECT_NE(obj, nullptr) << weapon_id;
        obj->set_active(true);
        step();
        return *obj->get_component<L>();
    }

    // Interceptors in flight or on a rail (a Starstreak's riding darts are not counted).
    std::vector<GameObject*> interceptors() {
        std::vector<GameObject*> out;
        for (GameObject* o : world().find_all_with_tag("Antimissile"))
            if (!o->transform().parent()) out.push_back(o);
        return out;
    }
    size_t markers() {
        size_t n = 0;
        world().for_each_object([&](GameObject& o) {
            if (o.get_component<Radar>()) ++n;
        });
        return n;
    }
    void tap_sky() {
        tap(kSky);
        step();
    }

    DefenseWeaponSpawner* spawner_ = nullptr;
    eng::AudioSource* voice_ = nullptr;
};

// --- the family table ---

struct Row {
    const char* id;
    float stat;     // stock statistic (default)
    float speed;    // missile speed (default)
    float magazine;
    bool mirrored_at_0;
    std::function<MissileLauncher&(Launchers&)> make;
    std::function<bool(GameObject&, float)> carries;  // the row's interceptor, with its speed
};

template <class M>
bool carries_with_speed(GameObject& o, float speed) {
    const M* m = o.get_component<M>();
    return m && m->speed == speed;
}

template <class L>
std::function<MissileLauncher&(Launchers&)> maker(const char* id) {
    return [id](Launchers& t) -> MissileLauncher& { return t.template activate<L>(id); };
}

}  // namespace

TEST_F(Launchers, EveryLauncherStandsFacesAndFiresAsItsRowSays) {
    const std::vector<Row> rows = {
        {"Akash", 18, 700, 3, true, maker<AkashLauncher>("Akash"), carries_with_speed<AkashMissile>},
        {"Arrow3", 12, 1740, 6, false, maker<Arrow3>("Arrow3"), carries_with_speed<S400Missile>},
        {"Bavar373", 16, 1600, 8, false, maker<Bavar373>("Bavar373"),
         carries_with_speed<S400Missile>},
        {"DavidSling", 48, 1500, 12, false, maker<DavidSling>("DavidSling"),
         carries_with_speed<S400Missile>},
        {"HQ9", 24, 950, 4, false, maker<HQ9>("HQ9"), carries_with_speed<HQ9Missile>},
        {"IRIST", 16, 1100, 8, false, maker<IRIST>("IRIST"), carries_with_speed<S400Missile>},
        {"Iron_Dome", 20, 850, 20, true, maker<IronDome>("Iron_Dome"),
         carries_with_speed<IronDomeMissile>},
        {"NASAMS", 12, 950, 6, false, maker<Nasams>("NASAMS"), carries_with_speed<S400Missile>},
        {"Nike_Hercules", 25, 700, 1, false, maker<NikeHerculesLauncher>("Nike_Hercules"),
         carries_with_speed<NikeHerculesMissile>},
        {"OSA", 48, 1650, 3, false, maker<OSAak>("OSA"), carries_with_speed<TunguskaMissile>},
        {"Patriot", 32, 1150, 16, false, maker<Patriot>("Patriot"),
         carries_with_speed<PatriotMissile>},
        {"S400", 12, 1050, 4, false, maker<S400>("S400"), carries_with_speed<S400Missile>},
        {"S500", 12, 2000, 4, false, maker<S500>("S500"), carries_with_speed<S400Missile>},
        {"Starstreak", 16, 1250, 8, false, maker<Starstreak>("Starstreak"),
         carries_with_speed<StarstreakMissile>},
        {"Strela10", 24, 750, 4, false, maker<Strela10>("Strela10"),
         carries_with_speed<Strela10Missile>},
        {"THAAD", 24, 1400, 8, false, maker<THAAD>("THAAD"), carries_with_speed<S400Missile>},
        {"TorM2E", 32, 780, 8, true, maker<TorM2E>("TorM2E"), carries_with_speed<TorM2EMissile>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        bool seen[2] = {false, false};
        // The draw puts a weapon at position 1 once in four: try battles until both were seen.
        for (int battle = 0; battle < 40 && !(seen[0] && seen[1]); ++battle) {
            MissileLauncher& l = row.make(*this);
            const Vec3 at = l.transform().position();
            const int position = at.x < 0 ? 0 : 1;
            seen[position] = true;
            ASSERT_NEAR(std::fabs(at.x), scenes::kDefencePosX, 1e-4f);
            EXPECT_FLOAT_EQ(at.y, scenes::kWeaponGroundY);
            EXPECT_EQ(l.mirrored(), (position == 0) == row.mirrored_at_0);
            if (battle > 0) continue;  // the rest needs one battle per row

            EXPECT_EQ(l.weapon_id(), row.id);
            EXPECT_FLOAT_EQ(l.total_missiles, 2 * row.stat);
            EXPECT_FLOAT_EQ(l.current_missiles, row.magazine);
            EXPECT_FLOAT_EQ(AmmoBar::maxAmmo, row.magazine);
            EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, 2 * row.stat);
            EXPECT_FLOAT_EQ(l.missile_speed, row.speed);

            tap_sky();
            step(20);  // the Strela-10 fires when its turret has turned
            // Launched: the row's interceptor with the launcher's speed (a rail missile still
            // waiting has none).
            std::vector<GameObject*> launched;
            for (GameObject* o : interceptors())
                if (row.carries(*o, row.speed)) launched.push_back(o);
            ASSERT_EQ(launched.size(), 1u);
            GameObject& m = *launched.front();
            EXPECT_FLOAT_EQ(l.current_missiles, row.magazine - 1);
            // A missile never inherits the mirror turn (it would steer the wrong way) and
            // leaves toward the city.
            EXPECT_NEAR(m.transform().rotation().y, 0, 1e-5f);
            EXPECT_EQ(m.transform().up().x > 0, position == 0);
        }
        EXPECT_TRUE(seen[0] && seen[1]);
    }
}

// --- stock, multiplier, statistics ---

TEST_F(Launchers, StoredStatisticsAndTheDoublingShapeTheNextBattle) {
    eng::PrefStore& p = eng::prefs();
    p.set_float("Patriot_max_missiles", 40);
    p.set_float("Patriot_missile_speed", 1300);
    p.set_float("Patriot_reload_Time", 1);
    p.set_int("Ammo_Multiplier", 2);
    Patriot& first = activate<Patriot>("Patriot");
    EXPECT_FLOAT_EQ(first.total_missiles, 160);  // 40 x 2 x 2
    EXPECT_FLOAT_EQ(first.missile_speed, 1300);
    EXPECT_FLOAT_EQ(first.reload_Time, 1);
    EXPECT_EQ(p.get_int("Ammo_Multiplier", 0), 1);
    EXPECT_EQ(p.get_string("doubleAmmoState", ""), "DoubleAmmoUsed");

    Patriot& second = activate<Patriot>("Patriot");
    EXPECT_FLOAT_EQ(second.total_missiles, 80);
}

// --- the tap, the cycle and the reload ---

TEST_F(Launchers, PatriotCyclesItsFourPointsAndReloadsAfterTheSixteenth) {
    Patriot& l = activate<Patriot>("Patriot");
    for (int shot = 0; shot < 16; ++shot) {
        const Vec3 from = l.firing_point(shot % 4)->transform().position();
        tap_sky();
        auto all = interceptors();
        ASSERT_EQ(all.size(), size_t(shot + 1));
        // The missile starts where its firing point is (one physics step of coasting at most).
        EXPECT_NEAR(all.back()->transform().position().x, from.x, 0.5f) << shot;
        EXPECT_NEAR(all.back()->transform().position().y, from.y, 0.5f) << shot;
    }
    EXPECT_FLOAT_EQ(l.current_missiles, 0);
    EXPECT_TRUE(l.isReloadingMissiles);
    tap_sky();  // refused while reloading
    EXPECT_EQ(interceptors().size(), 16u);

    step_seconds(2.0f);
    EXPECT_TRUE(l.isReloadingMissiles);
    step_seconds(0.2f);
    EXPECT_FALSE(l.isReloadingMissiles);
    EXPECT_FLOAT_EQ(l.current_missiles, 16);
    EXPECT_FLOAT_EQ(l.total_missiles, 48);
    EXPECT_EQ(l.selected_firing_point, 0);
}

TEST_F(Launchers, ThaadOverdrawsItsLastReloadAndThenCallsOutOfAmmo) {
    THAAD& l = activate<THAAD>("THAAD");
    BuyAmmo::extra_Ammo = 50;
    step();
    EXPECT_FLOAT_EQ(l.total_missiles, 98);
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 0);
    EXPECT_FLOAT_EQ(l.current_missiles, 8);  // bought missiles never reload a loaded magazine

    l.total_missiles = 2;
    for (int i = 0; i < 8; ++i) tap_sky();
    step_seconds(2.1f);
    EXPECT_FLOAT_EQ(l.current_missiles, 8);
    EXPECT_FLOAT_EQ(l.total_missiles, -6);
    EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, -6);
    EXPECT_FALSE(voice_->is_playing());

    for (int i = 0; i < 8; ++i) tap_sky();
    EXPECT_TRUE(voice_->is_playing());
    EXPECT_FALSE(l.isReloadingMissiles);
    const size_t fired = interceptors().size();
    tap_sky();
    EXPECT_EQ(interceptors().size(), fired);

    // Bought missiles bring it back.
    BuyAmmo::extra_Ammo = 50;
    step();
    EXPECT_TRUE(l.isReloadingMissiles);
    step_seconds(2.1f);
    EXPECT_FLOAT_EQ(l.current_missiles, 8);
    EXPECT_FLOAT_EQ(l.total_missiles, 36);
}

TEST_F(Launchers, TheReloadWaitsInGameTime) {
    S500& l = activate<S500>("S500");
    for (int i = 0; i < 4; ++i) tap_sky();
    EXPECT_TRUE(l.isReloadingMissiles);
    eng::Time::set_time_scale(0);
    step_seconds(3.0f);
    EXPECT_TRUE(l.isReloadingMissiles);
    eng::Time::set_time_scale(1);
    step_seconds(1.7f);
    EXPECT_FALSE(l.isReloadingMissiles);
    EXPECT_EQ(l.selected_firing_point, 0);  // one point only
}

// --- the rail launchers ---

TEST_F(Launchers, AkashRailEmptiesAfterTheThirdShotUntilTheReload) {
    AkashLauncher& l = activate<AkashLauncher>("Akash");
    ASSERT_TRUE(l.missile_to_launch);
    for (int shot = 1; shot <= 3; ++shot) {
        GameObject* waiting = l.missile_to_launch.get();
        tap_sky();
        EXPECT_TRUE(waiting->get_component<AkashMissile>()->destiny.y > 0) << shot;
        if (shot < 3) {
            EXPECT_TRUE(l.missile_to_launch) << shot;
            EXPECT_NE(l.missile_to_launch.get(), waiting);
            EXPECT_FALSE(l.isFiringMissiles);
        }
    }
    EXPECT_FALSE(l.missile_to_launch);
    EXPECT_TRUE(l.isFiringMissiles);  // held until the reload puts the next one on the rail
    step_seconds(2.3f);
    EXPECT_TRUE(l.missile_to_launch);
    EXPECT_FALSE(l.isFiringMissiles);
    EXPECT_FLOAT_EQ(l.current_missiles, 3);

    // With the stock spent, the last shot leaves the rail empty.
    l.total_missiles = 0;
    for (int i = 0; i < 3; ++i) tap_sky();
    step_seconds(3.0f);
    EXPECT_FALSE(l.missile_to_launch);
    EXPECT_TRUE(voice_->is_playing());
}

TEST_F(Launchers, NikeHerculesFiresOneAndReloadsTheRail) {
    NikeHerculesLauncher& l = activate<NikeHerculesLauncher>("Nike_Hercules");
    eng::Ref<GameObject> first = l.missile_to_launch;
    ASSERT_TRUE(first);
    const Vec3 on_rail = first->transform().position();
    tap_sky();
    EXPECT_FALSE(l.isFiringMissiles);
    EXPECT_TRUE(l.isReloadingMissiles);
    EXPECT_FALSE(l.missile_to_launch);
    tap_sky();  // refused by the reload alone
    step_seconds(0.5f);
    // The launched one is off the rail and lit.
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->get_component<NikeHerculesMissile>()->isMissileFlying);
    EXPECT_GT(first->transform().position().y, on_rail.y + 1);
    step_seconds(1.1f);
    ASSERT_TRUE(l.missile_to_launch);
    EXPECT_NE(l.missile_to_launch.get(), first.get());
    EXPECT_FLOAT_EQ(l.current_missiles, 1);
    EXPECT_FLOAT_EQ(l.total_missiles, 49);
    EXPECT_EQ(interceptors().size(), 2u);  // no third missile from the refused tap
}

// --- the turret launcher ---

TEST_F(Launchers, Strela10TurnsItsTurretThenFiresAndRefusesTapsDuringTheTurn) {
    Strela10& l = activate<Strela10>("Strela10");
    std::vector<float> angles;
    for (int shot = 0; shot < 3; ++shot) {
        tap_sky();
        EXPECT_TRUE(l.isFiringMissiles);
        EXPECT_EQ(interceptors().size(), size_t(shot));  // not before the turn ends
        tap_sky();                                       // within the turn: refused
        step_seconds(0.35f);
        EXPECT_EQ(interceptors().size(), size_t(shot + 1));
        EXPECT_FALSE(l.isFiringMissiles);
        EXPECT_GE(l.angle, 15);
        EXPECT_LE(l.angle, 26);
        EXPECT_EQ(l.angle, std::round(l.angle));
        EXPECT_NEAR(l.turret->transform().local_euler().z, l.angle, 0.01f);
        angles.push_back(l.angle);
    }
    EXPECT_FLOAT_EQ(l.current_missiles, 1);
}

// --- variable cycles and the empty click ---

TEST_F(Launchers, OsaAndStarstreakCycleThroughTheirSceneFiringPoints) {
    OSAak& osa = activate<OSAak>("OSA");
    ASSERT_EQ(osa.firing_point_count(), 6);
    osa.missile_firing_point.resize(5);  // the scene's points are what counts
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        order.push_back(osa.selected_firing_point);
        tap_sky();
        if (osa.isReloadingMissiles) step_seconds(2.1f);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 0}));

    Starstreak& s = activate<Starstreak>("Starstreak");
    EXPECT_EQ(s.firing_point_count(), 4);
}

TEST_F(Launchers, AnEmptyStarstreakClicksButFiresNothing) {
    Starstreak& l = activate<Starstreak>("Starstreak");
    l.total_missiles = 0;
    l.current_missiles = 0;
    step();
    auto& audio = eng::audio::AudioSystem::instance();
    const int channels = audio.channels_in_use();
    tap_sky();
    EXPECT_GT(audio.channels_in_use(), channels);
    EXPECT_TRUE(interceptors().empty());
    EXPECT_EQ(markers(), 0u);
}

// --- the shot itself ---

TEST_F(Launchers, AMirroredLauncherHitsTheTouchedPoint) {
    // Until the draw lands at position 1, where the Patriot stands turned.
    Patriot* l = nullptr;
    for (int i = 0; i < 40 && !(l && l->mirrored()); ++i) l = &activate<Patriot>("Patriot");
    ASSERT_TRUE(l && l->mirrored());
    tap_sky();
    ASSERT_EQ(markers(), 1u);
    const double t0 = world().time();
    ASSERT_TRUE(step_until([&] { return markers() == 0; }, 600));
    // It burst at the marker (the marker goes with its missile), well before its 9 s life.
    EXPECT_TRUE(interceptors().empty());
    EXPECT_LT(world().time() - t0, 6.0);
    EXPECT_NE(world().find("InterceptBurst"), nullptr);
}

TEST_F(Launchers, StarstreakHandsTheMarkerToTheFuseBeforeThePush) {
    activate<Starstreak>("Starstreak");
    tap_sky();
    ASSERT_EQ(interceptors().size(), 1u);  // the darts ride as children; not found as roots
    GameObject* m = nullptr;
    world().for_each_object([&](GameObject& o) {
        if (o.get_component<StarstreakMissile>()) m = &o;
    });
    ASSERT_NE(m, nullptr);
    auto* s = m->get_component<StarstreakMissile>();
    GameObject* fuse = s->proximity_detector.get();
    ASSERT_NE(fuse, nullptr);
    GameObject* marker = nullptr;
    world().for_each_object([&](GameObject& o) {
        if (o.get_component<Radar>()) marker = &o;
    });
    EXPECT_EQ(fuse->get_component<ProximityDetector>()->radar.get(), marker);
    EXPECT_EQ(marker->get_component<Radar>()->missile.get(), m);
}
