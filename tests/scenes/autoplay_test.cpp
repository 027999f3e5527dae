// The test player in a real battle with each of the 27 weapons: it touches only open sky, never
// a control, the city or the HUD's top band, even with attackers waiting right under the
// buttons; and every attacker brought down is credited to what brought it down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "battle/attackers/enemy_follow.h"
#include "battle/director/gm.h"
#include "battle/hud/buy_ammo.h"
#include "game/ids.h"
#include "engine/core/camera.h"
#include "engine/core/report.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui_rect.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "harness/autoplay.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"

namespace {

// The battle HUD's controls; the lowest of the top row ends 136 px down.
constexpr std::string_view kControls[] = {"PauseButton", "BuyAmmoButton", "EMPButton",
                                          "GunOrMissileButton", "LaserButton"};
constexpr float kTopRowBottom = 136;

class TestPlayer : public testing_support::HeadlessTest,
                   public testing::WithParamInterface<std::string_view> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        mark_tutorials_shown();  // the battle runs from its first frame
        play_level_one();
    }

    // A salvo missile that waits where it is put.
    void park_missile(eng::Vec2 at) {
        const GM* gm = world().find_object_of_type<GM>(true);
        ASSERT_TRUE(gm && !gm->enemyMissile.empty());
        eng::GameObject& m = world().instantiate(*gm->enemyMissile[0].get(), {at.x, at.y, 0},
                                                 eng::Quat::identity());
        auto* follow = m.get_component<EnemyFollow>();
        follow->speed = 0;
        follow->target = {at.x, 100};
    }

    float highest_roof() {
        float top = -1e9f;
        for (eng::GameObject* b : world().find_all_with_tag("buildings"))
            if (auto* sr = b->get_component<eng::SpriteRenderer>())
                if (eng::Rect r; sr->world_bounds(r)) top = std::max(top, r.y + r.h);
        return top;
    }

    static int total_kills() {
        eng::Report report;
        weapon_log::write(report);
        int n = 0;
        for (auto& [label, count] : report.data()["weapons"]["kills"].items())
            n += count.get<int>();
        return n;
    }
};

TEST_P(TestPlayer, TouchesOnlyOpenSkyAndEveryKillIsCredited) {
    const std::string weapon(GetParam());
    eng::prefs().set_string("equiped_Weapon", weapon);
    GM::levelBeingPlayed = 8;  // salvo missiles, drones, bombing jets and fighters
    GM::AttackTimer = 3;
    ASSERT_TRUE(load_scene(ids::scene::kUsa));
    AutoPlayer::join(world());
    step();
    const eng::Camera* cam = world().main_camera();
    ASSERT_NE(cam, nullptr);

    // Attackers right under each control: a careless player would tap the buttons for them.
    for (std::string_view name : kControls) {
        eng::GameObject* control = world().find(name);
        if (!control) continue;
        const eng::Rect r = control->get_component<eng::UiRect>()->screen_rect();
        park_missile(cam->screen_to_world({r.x + r.w * 0.5f, r.y + r.h * 0.5f}));
    }
    const float roof = highest_roof();
    ASSERT_GT(roof, -17.0f) << "no city";

    int presses = 0, on_controls = 0, on_city = 0, on_band = 0;
    std::string first_fault;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        step();
        const eng::Input& in = world().input();
        if (eng::GameObject* clicked = in.last_clicked_control().get())
            FAIL() << "clicked " << clicked->name() << " at frame " << frame;
        if (!in.pressed() && !in.held()) continue;
        ++presses;
        const eng::Vec2 px = in.position();
        const eng::Vec2 at = cam->screen_to_world(px);
        const bool control = in.is_over_control(), city = at.y <= roof,
                   band = px.y < kTopRowBottom;
        on_controls += control;
        on_city += city;
        on_band += band;
        if ((control || city || band) && first_fault.empty())
            first_fault = "frame " + std::to_string(frame) + " at (" + std::to_string(px.x) +
                          ", " + std::to_string(px.y) + ") px";
    }
    EXPECT_GT(presses, 0) << "the player never touched the sky";
    EXPECT_EQ(on_controls, 0) << first_fault;
    EXPECT_EQ(on_city, 0) << first_fault;
    EXPECT_EQ(on_band, 0) << first_fault;
    EXPECT_EQ(world().find("BuyAmmoButton")->get_component<BuyAmmo>()->ammo_cost, 2000)
        << "bought ammunition";
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1.0f) << "paused";

    // Every kill counted by the battle is credited once, bombs and drones included.
    EXPECT_GT(weapon_log::kills(weapon), 0);
    EXPECT_EQ(total_kills(), GM::missilehit + GM::jethit + GM::Bombhit + GM::nukehit);
}

INSTANTIATE_TEST_SUITE_P(AllWeapons, TestPlayer, testing::ValuesIn(ids::kWeapons),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

}  // namespace
