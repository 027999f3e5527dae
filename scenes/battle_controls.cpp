#include "scenes/battle_controls.h"

#include "battle/controls/boosters.h"
#include "battle/controls/emp.h"
#include "battle/controls/gun_or_missile_button.h"
#include "battle/controls/laser.h"
#include "battle/controls/laser_button.h"
#include "battle/controls/pause_and_unpause.h"
#include "battle/director/gm.h"
#include "game/ids.h"
#include "game/texts.h"
#include "engine/core/animator.h"
#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "scenes/templates/weapon_kit.h"
#include "weapons/frame/weapon_log.h"
#include "weapons/projectiles/bullet.h"
#include "weapons/turret/centurion.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;

namespace {

using kit::sprite;
using kit::sound;
using kit::icon;
using kit::with_click;
using kit::on_click;

constexpr float kGroundY = -17.0f;
constexpr float kSkyTop = 20.0f;
constexpr float kViewWidth = 80.0f;
// Sorting: the extras stand in front of the city; the EMP wash lies over the whole battle.
constexpr int kVehicles = -5, kBeam = 5, kEmpWash = 30;
// The ad that grants the EMP holds the battle still while it shows.
constexpr bool kEmpAdPausesGame = true;

void build_pause(World& w, GameObject& hud) {
    // Top-left, under the waves text.
    GameObject& button =
        ui::make_button(hud, "PauseButton", "", ui::at(ui::kTopLeft, {24, -72}, {64, 64}),
                        "ui/icon_pause");
    with_click(button);
    auto& pause = button.add_component<PauseAndUnpause>();

    // The menu lies on a canvas of its own, above the HUD and below the loading overlay.
    GameObject& canvas = ui::make_canvas(w, "PauseCanvas", 50);
    GameObject& menu = ui::make_panel(canvas, "PauseMenu", ui::fill(), {0.02f, 0.05f, 0.1f, 0.7f});
    ui::make_image(menu, "PausePanel", ui::at(ui::kCenter, {0, 0}, {460, 380}), "ui/panel");
    ui::make_text(menu, "PausedText", ui::at(ui::kCenter, {0, 120}, {400, 70}),
                  ui::Loc{texts::kBattle, texts::battle::kPaused}, 48)
        .get_component<Text>()
        ->bold = true;
    GameObject& resume = ui::make_button(menu, "ResumeButton",
                                         ui::Loc{texts::kBattle, texts::battle::kResume},
                                         ui::at(ui::kCenter, {0, 10}, {300, 80}), "ui/button_blue");
    GameObject& quit = ui::make_button(menu, "QuitButton",
                                       ui::Loc{texts::kBattle, texts::battle::kQuit},
                                       ui::at(ui::kCenter, {0, -100}, {300, 80}), "ui/button_red");
    with_click(resume);
    with_click(quit, "click2");
    on_click(button, pause, [](PauseAndUnpause& p) { p.PauseAndUnpauseGame(); });
    on_click(resume, pause, [](PauseAndUnpause& p) { p.PauseAndUnpauseGame(); });
    on_click(quit, pause, [](PauseAndUnpause& p) { p.QuitMission(); });
    pause.pause_menu = &menu;
    menu.set_active(false);
}

void build_emp(World& w, GameObject& hud) {
    // A wash over the whole sky on the kill layer: every attacker in it, or flying into it, goes.
    const float height = kSkyTop - kGroundY;
    GameObject& field = w.create("EMPField");
    field.set_layer(ids::kKillLayer);
    field.transform().set_position(Vec3{0, kGroundY + height * 0.5f, 0});
    sprite(field, "battle/emp_field", {kViewWidth + 4, height}, kEmpWash);
    auto& box = field.add_component<BoxCollider2D>();
    box.set_size({kViewWidth + 4, height});
    box.set_trigger(true);
    sound(field, "emp", true);
    field.add_component<KillCredit>().label = "EMP";
    field.set_active(false);

    w.create("EMP").add_component<EMP>().emp = &field;

    // Top-right corner.
    GameObject& button = ui::make_button(hud, "EMPButton", "",
                                         ui::at(ui::kTopRight, {-24, -72}, {136, 60}),
                                         "ui/button_blue");
    icon(button, "EMPIcon", ui::at(ui::kLeft, {8, 0}, {44, 44}), "ui/icon_emp");
    ui::make_text(button, "EMPText", ui::at(ui::kRight, {-8, 0}, {70, 44}),
                  ui::Loc{texts::kBattle, texts::battle::kEmp}, 24)
        .get_component<Text>()
        ->bold = true;
    // Refills from nothing to the button's full height while the field is up.
    Image& cooldown = icon(button, "EMPCooldown",
                           ui::span({0, 0}, {1, 0}, {0, 0}, {0, boosters::kCooldownHeight},
                                    {0.5f, 0}),
                           "");
    cooldown.color = {1, 1, 1, 0.22f};
    with_click(button);
    auto& b = button.add_component<boosters>();
    b._cooldownbutton = &cooldown;
    on_click(button, b, [](boosters& c) { c.ActivateEMP(kEmpAdPausesGame); });
}

void build_switch(GameObject& hud) {
    // Top-right, under the EMP and laser buttons.
    GameObject& button = ui::make_button(hud, "GunOrMissileButton", "",
                                         ui::at(ui::kTopRight, {-24, -144}, {88, 88}),
                                         "ui/icon_gun");
    button.set_tag(ids::tag::kGunMissileBtn);
    sound(button, "click2");
    auto& sw = button.add_component<GunOrMissileButton>();
    sw.btn_sprites = {"ui/icon_gun", "ui/icon_missile"};
    on_click(button, sw, [](GunOrMissileButton& c) { c.SwitchFiringSystem(); });
}

void build_laser(World& w, GameObject& hud) {
    // Between the left weapon site (x = -34) and the city centre.
    GameObject& truck = w.create("LaserTruck");
    truck.transform().set_position(Vec3{-22, kGroundY, 0});
    sprite(truck, "battle/laser_truck", {7, 3.6f}, kVehicles).pivot = {0.5f, 0};
    auto& anim = truck.add_component<Animator>();
    anim.add_state("Idle", 0, true);
    anim.add_state("Firing", 0.5f, true);
    anim.set_state_frames("Idle", {"battle/laser_truck"}, 1);
    anim.set_state_frames("Firing", {"battle/laser_truck_firing", "battle/laser_truck"}, 8);
    anim.add_bool("FireLaser");
    anim.add_transition("Idle", "Firing").when_bool("FireLaser", true);
    anim.add_transition("Firing", "Idle").when_bool("FireLaser", false);
    truck.add_component<Laser>();

    // The beam rises from the emitter and sweeps the sky from high on the left to low on the
    // right and back.
    const float length = 64;
    GameObject& beam = w.create("LaserBeam", &truck.transform());
    beam.set_tag(ids::tag::kLaser);
    beam.transform().set_local_position({1.1f, 3.2f, 0});
    sprite(beam, "battle/laser_beam", {2.0f, length}, kBeam).pivot = {0.5f, 0};
    auto& box = beam.add_component<BoxCollider2D>();
    box.set_size({1.0f, length});
    box.set_offset({0, length * 0.5f});
    box.set_trigger(true);
    sound(beam, "laser", true);
    beam.add_component<KillCredit>().label = "LaserTruck";
    beam.transform().set_local_euler({0, 0, 35});
    tween_local_rotate(beam.transform(), {0, 0, -60}, 3.0f)
        .ease(Ease::InOutSine)
        .loops(-1, LoopType::Yoyo);
    beam.set_active(false);

    GameObject& button = ui::make_button(hud, "LaserButton", "",
                                         ui::at(ui::kTopRight, {-176, -72}, {136, 60}),
                                         "ui/button_red");
    icon(button, "LaserIcon", ui::at(ui::kLeft, {8, 0}, {44, 44}), "ui/icon_laser");
    GameObject& shots = ui::make_text(button, "BeamShots", ui::at(ui::kRight, {-8, 0}, {70, 44}),
                                      "0", 26);
    shots.get_component<Text>()->bold = true;
    sound(button, "click");
    auto& lb = button.add_component<LaserButton>();
    lb.LaserTruck = &truck;
    lb.laserbutton = button.get_component<Button>();
    lb.laserBeam = &beam;
    lb.AvailableBeamShots = shots.get_component<Text>();
    on_click(button, lb, [](LaserButton& c) { c.shotLaser(); });
}

GameObject& build_turret(World& w) {
    GameObject& round = w.create_template("CenturionRound");
    round.set_tag(ids::tag::kPlayerShell);
    // A tracer as long as one physics step of its flight (80 units/s), so it cannot slip
    // through a slim missile between two steps.
    sprite(round, "battle/bullet", {1.7f, 0.3f}, kBeam);
    auto& rb = round.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0);
    rb.set_mass(1);
    rb.set_constraints(false, false, true);
    auto& hit = round.add_component<BoxCollider2D>();
    hit.set_size({1.7f, 0.25f});
    hit.set_trigger(true);
    round.add_component<Bullet>();
    round.add_component<KillCredit>().label = "Centurion";

    GameObject& turret = w.create("Centurion");
    turret.transform().set_position(Vec3{0, kGroundY, 0});
    sprite(turret, "battle/centurion_base", {3.4f, 2.6f}, kVehicles).pivot = {0.5f, 0};
    sound(turret, "minigun");
    GameObject& barrel = w.create("Barrel", &turret.transform());
    barrel.transform().set_local_position({0, 2.3f, 0});
    sprite(barrel, "battle/centurion_barrel", {3.2f, 0.8f}, kVehicles + 1).pivot = {0.2f, 0.5f};
    GameObject& muzzle = w.create("Muzzle", &barrel.transform());
    muzzle.transform().set_local_position({2.5f, 0, 0});
    // The effects blow along the barrel: their emitter's up is the muzzle's right.
    GameObject& mouth = w.create("MuzzleMouth", &muzzle.transform());
    mouth.transform().set_local_euler({0, 0, -90});

    auto& c = turret.add_component<Centurion>();
    c.cRAMBarrel = &barrel;
    c.firePoint = &muzzle;
    c.bulletTemplate = &round;
    c.fire_rate = 0.08f;
    // Low sky on both sides of the city centre, where its window reaches.
    c.detectionBoxSize = {48, 40};
    c.firing_sound = "minigun";
    c.flame = &muzzle_flame(w, mouth, 0.6f);
    c.smoke = &launch_smoke(w, mouth, 0.4f);
    turret.set_active(false);
    return turret;
}

}  // namespace

void build_battle_controls(World& w, GameObject& hud_canvas, GM& gm) {
    build_pause(w, hud_canvas);
    build_emp(w, hud_canvas);
    build_switch(hud_canvas);
    build_laser(w, hud_canvas);
    gm.centurion = &build_turret(w);
}

}  // namespace scenes
