/*
 * Assembles a battle in one pass and wires its parts together by pointers; the running game logic
 * sits in the components it adds. The small helpers make templates (explosions, buildings,
 * missiles) and labels, and build_battle fills the scene from back to front: camera, scenery,
 * effects, city, director, weapons, HUD, overlay. Order matters, because each step takes objects
 * made earlier: buildings and missiles refer to the explosions, the air force needs the director
 * and the lands, and the controls need the HUD canvas and the director.
 */
#include "scenes/battle_scene.h"

#include <string>
#include <vector>

#include "battle/attackers/enemy_follow.h"
#include "battle/city/building_spawner.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "battle/scenery/camera_ratio.h"
#include "battle/scenery/camera_shaker.h"
#include "battle/scenery/missile_explosion.h"
#include "battle/scenery/sky_and_land_selector.h"
#include "battle/scenery/sky_type.h"
#include "campaign/level_changer.h"
#include "engine/base/format.h"
#include "engine/core/animator.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/texts.h"
#include "scenes/battle_air_force.h"
#include "scenes/battle_arsenal.h"
#include "scenes/battle_controls.h"
#include "scenes/battle_sound.h"
#include "scenes/battle_tutorials.h"
#include "scenes/templates/air_kit.h"
#include "scenes/templates/city_ruins.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;

namespace {

using kit::sprite;

// Layers of the picture, back to front.
// Debris of a fallen building flies behind the land, so it sinks into the ground.
enum Sorting { kSky = -100, kHills = -90, kDebris = -85, kLand = -80, kRuins = -20, kCity = -10,
               // Higher values draw in front. The gaps leave room for offsets such as kCity + 1,
               // which puts a shield over its building but still behind fire, and kExplosions + 5
               // for snow.
               kFire = 0, kAttackers = 10, kExplosions = 20 };

// Height of the ground surface. Building sites use it directly, and the land is placed so that the
// top of its collider meets it.
constexpr float kGroundY = -17.0f;

// A short-lived burst that plays its sound and removes itself.
GameObject& explosion_template(World& w, const char* name, const char* art, float size,
                               const char* sound) {
    // The size is the sprite's width and height in world units; the callers that also make an
    // enemy blast pass the same number there. Play on awake is off, so the clip does not start
    // merely because the object appears.
    GameObject& t = w.create_template(name);
    sprite(t, art, {size, size}, kExplosions);
    auto& snd = t.add_component<AudioSource>(sound);
    snd.play_on_awake = false;
    t.add_component<MissileExplosion>();
    return t;
}

// The two effects shared by all building templates. Both templates must exist before the first
// building_template call, which copies these references into the building.
struct CityArt {
    Ref<GameObject> explosion, fire;
};

// A building of the city: tag "buildings", its shield as first child, a trigger over its body.
GameObject& building_template(World& w, const char* name, const char* art, Vec2 size,
                              const CityArt& art_set, bool protected_building) {
    // With the pivot at the bottom centre, the object's position is the foot of the building, so
    // the collider and the shield are both lifted by half the height. For a 3.6 by 6.4 house the
    // box is 2.88 by 6.08, centred 3.2 up, and so covers heights 0.16 to 6.24. The shield is a
    // translucent circle stretched to 4.5 by 7.36, a little larger than the house on all sides.
    GameObject& t = w.create_template(name);
    t.set_tag("buildings");
    auto& sr = sprite(t, art, size, kCity);
    sr.pivot = {0.5f, 0};  // stands on its site
    auto& box = t.add_component<BoxCollider2D>();
    box.set_size({size.x * 0.8f, size.y * 0.95f});
    box.set_offset({0, size.y * 0.5f});
    auto& b = t.add_component<buildings>();
    b.buildingExplosion = art_set.explosion;
    b.fire = art_set.fire;
    b.ruin = &building_ruin(w, art, size, kRuins, kDebris);  // breaks this building's picture
    if (protected_building) t.add_component<BankOrCapital>();

    GameObject& shield = w.create_template("Shield", &t.transform());
    shield.transform().set_local_position({0, size.y * 0.5f, 0});
    auto& dome = sprite(shield, "circle", {size.x * 1.25f, size.y * 1.15f}, kCity + 1);
    dome.color = {0.55f, 0.85f, 1.0f, 0.28f};
    return t;
}

// A salvo missile: nose along its local up, a trigger, tag "missile".
GameObject& missile_template(World& w, const char* name, float speed, bool rocket,
                             const Ref<GameObject>& explosion) {
    // The picture is turned by the sprite's own angle, not by the transform, so the collider is
    // given in the unturned frame: narrow across (0.5) and long along local up (2.8), to match the
    // 3.0 by 0.6 art standing on end. The body is kinematic with no gravity, so forces do not bend
    // its path.
    GameObject& t = w.create_template(name);
    t.set_tag("missile");
    auto& sr = sprite(t, "battle/enemy_missile", {3.0f, 0.6f}, kAttackers);
    sr.local_angle = 90;  // the art points right; the missile flies nose up
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0);
    rb.set_body_type(BodyType::Kinematic);
    t.add_component<BoxCollider2D>().set_size({0.5f, 2.8f});
    auto& ef = t.add_component<EnemyFollow>();
    ef.speed = speed;
    ef.isRocket = rocket;
    ef.explosionEffect = explosion;
    ef.rb = &rb;
    return t;
}

// A bold white HUD text that starts empty. The callers pass its Text component on to the director
// or the ammo bar, so a label left unconnected would show nothing.
GameObject& label(GameObject& canvas, const char* name, const ui::Place& p, float size,
                  HAlign align) {
    GameObject& o = ui::make_text(canvas, name, p, "", size, Color::white(), align);
    o.get_component<Text>()->bold = true;
    return o;
}

}  // namespace

// Run once on a world whose scene is being set up. References taken here are stored in components
// as the build goes on, so moving a block above the one that makes its inputs breaks the wiring.
void build_battle(World& w) {
    const std::string scene = w.active_scene_name();

    // --- camera: 80 x 40 world units, ground near the bottom edge ---
    GameObject& cam = kit::main_camera(w, {0.45f, 0.7f, 0.95f, 1}).game_object();
    cam.add_component<CameraRatio>();

    // The hub normally comes from the menu and is kept; a battle started directly brings one.
    w.create("EventManager").add_component<EventManager>();
    // The shaker is its own object and is handed the camera's object, so the camera must be made
    // first.
    GameObject& shaker = w.create("CameraShaker");
    shaker.add_component<CameraShaker>()._camera = &cam;

    // --- sky, hills, land, snow ---
    GameObject& sky = w.create("Sky");
    // The sky is 84 by 42 against a view of 80 by 40, which leaves 2 units spare at each side and
    // 1 above and below when the camera is shaken.
    sprite(sky, "battle/sky", {84, 42}, kSky);
    sky.add_component<SkyType>().skyType = {"battle/sky", "battle/sky_dusk", "battle/sky"};
    GameObject& hills = w.create("Hills");
    hills.transform().set_position(Vec3{0, -15.5f, 0});
    sprite(hills, "battle/hills", {84, 8}, kHills).color = {0.8f, 0.85f, 0.9f, 1};

    // Makes one ground variant. The centre lies 2.5 below kGroundY, half the collider's height of
    // 5, so the collider's top is exactly at -17. The picture is 5.5 high and reaches 0.25 above
    // that, which hides the feet of things drawn behind the land.
    auto land = [&](const char* name, const char* art, Color tint) -> GameObject& {
        GameObject& g = w.create(name);
        g.set_tag("Ground");
        g.transform().set_position(Vec3{0, kGroundY - 2.5f, 0});
        sprite(g, art, {84, 5.5f}, kLand).color = tint;
        auto& box = g.add_component<BoxCollider2D>();
        box.set_size({84, 5});
        return g;
    };
    // The three variants share one place and one layer. Their order (plain, dusk, winter) lines up
    // with the sky list above, where the winter entry uses the plain sky again, so reorder both
    // lists together.
    GameObject& land0 = land("Land", "battle/land", Color::white());
    GameObject& land1 = land("LandDusk", "battle/land", {0.8f, 0.62f, 0.5f, 1});
    GameObject& land2 = land("LandWinter", "battle/land_winter", Color::white());

    // Snow starts just above the top edge of the view, with a radius of 42 to span its full width.
    // At 60 flakes a second living at most 10 seconds, about 600 are alive at once, which is what
    // max_particles allows; raising the rate or the lifetime alone would hit that cap. It is built
    // inactive and handed to the selector below.
    GameObject& snow = w.create("Snow");
    snow.transform().set_position(Vec3{0, 21, 0});
    auto& flakes = snow.add_component<ParticleSystem>();
    flakes.looping = true;
    flakes.play_on_awake = true;
    flakes.rate_over_time = 60;
    flakes.max_particles = 600;
    flakes.start_lifetime = {8, 10};
    flakes.start_speed = {0.5f, 1.5f};
    flakes.start_size = {0.12f, 0.3f};
    flakes.gravity_modifier = 0.05f;
    flakes.shape = ParticleSystem::Shape::Cone;
    flakes.shape_radius = 42;
    flakes.shape_angle = 10;
    flakes.sorting_order = kExplosions + 5;
    snow.transform().set_rotation(Quat::euler(0, 0, 180));  // the cone opens downwards
    snow.set_active(false);

    auto& selector = w.create("SkyAndLand").add_component<SkyAndLandSelector>();
    selector.sky = &sky;
    selector.snow = &snow;
    selector.lands = {&land0, &land1, &land2};

    // --- effects ---
    GameObject& boom = explosion_template(w, "Explosion", "battle/explosion", 3, "explosion");
    // The blast is given the same size as the picture, 3. The building explosion below gets no
    // such call, so it stays a plain effect with a sound.
    make_enemy_blast(boom, 3);
    GameObject& big_boom =
        explosion_template(w, "BuildingExplosion", "battle/explosion", 6, "building_collapse");
    // The pivot at the bottom centre makes a flame stand on the point where it is placed, as the
    // buildings do.
    GameObject& fire = w.create_template("Fire");
    sprite(fire, "battle/fire", {1.2f, 1.8f}, kFire).pivot = {0.5f, 0};
    CityArt city_art{&big_boom, &fire};
    add_debris_force(w);

    // --- the city ---
    auto& spawner = w.create("BuildingSpawner").add_component<BuildingSpawner>();
    // Apartments and towers are kept in variables because both the normal and the rage lists use
    // them; the two lists share those templates, so a change to one shows in both.
    GameObject& apartments =
        building_template(w, "Apartments", "battle/house_2", {3.6f, 6.4f}, city_art, false);
    GameObject& towers =
        building_template(w, "Towers", "battle/house_3", {3.4f, 8.8f}, city_art, false);
    GameObject& winter =
        building_template(w, "WinterHouses", "battle/house_2_winter", {3.6f, 6.4f}, city_art, false);
    spawner.building = {&apartments, &towers, &winter};
    spawner.rage_buildings = {
        &building_template(w, "RageHouses", "battle/house_1", {3.6f, 4.8f}, city_art, false),
        &apartments, &towers};
    // The last argument adds BankOrCapital. The capital, the bank and, despite that component's
    // name, the oil rig below all get it.
    spawner.capital =
        &building_template(w, "Capital", "battle/capital", {6, 4.8f}, city_art, true);
    spawner.bank = &building_template(w, "Bank", "battle/bank", {4.8f, 4.8f}, city_art, true);
    spawner.oil_rig =
        &building_template(w, "OilRig", "battle/oil_rig", {4.4f, 5.5f}, city_art, true);
    // Thirteen sites, 6 units apart, from x = -36 to x = 36. The capital is 6 wide and fills its
    // site from edge to edge, so a wider building would overlap its neighbours.
    for (int i = 0; i < 13; ++i) spawner.spawnPosition.push_back({-36.0f + 6.0f * i, kGroundY, 0});

    // --- the battle director and its salvo missiles ---
    GameObject& director = w.create("GM");
    // The director is made before the HUD, and its text fields are filled in further down, once
    // the labels exist.
    auto& gm = director.add_component<GM>();
    GameObject& missile1 = missile_template(w, "EnemyMissile", 5.5f, false, &boom);
    GameObject& missile2 = missile_template(w, "EnemyRocket", 7.0f, true, &boom);
    // The first entry is the slower missile (5.5), the second the rocket (7.0). The second rage
    // list holds the same pair in reverse, so the order within these lists carries meaning.
    gm.enemyMissile = {&missile1, &missile2};
    gm.rage_enemy_missile_type1 = {&missile1, &missile2};
    gm.rage_enemy_missile_type2 = {&missile2, &missile1};
    // The kit must hold both explosions before build_air_force receives it.
    AirKit kit;
    kit.explosion = &boom;
    GameObject& small_boom =
        explosion_template(w, "SmallExplosion", "battle/explosion_small", 1.5f, "explosion");
    make_enemy_blast(small_boom, 1.5f);
    kit.small_explosion = &small_boom;
    build_air_force(w, gm, kit, {&land0, &land1, &land2});
    // The alarm sits on the director's own object and stays silent at the start; the director
    // holds the pointer to it.
    auto& alarm = director.add_component<AudioSource>("alarm");
    alarm.play_on_awake = false;
    gm.alarm = &alarm;

    // --- the player's weapons ---
    build_arsenal(w);

    // --- HUD ---
    GameObject& hud = ui::make_canvas(w, "HUD", 10);
    // Offsets are measured from the anchor with y upward, so a negative y moves down from the top
    // edge. This row covers 16 to 60 below the edge, and the ammunition stock starts at 66.
    gm.Wavestext = label(hud, "WavesText", ui::at(ui::kTopLeft, {24, -16}, {320, 44}), 30,
                         HAlign::Left).get_component<Text>();
    gm.Cashtext = label(hud, "CashText", ui::at(ui::kTop, {0, -16}, {360, 44}), 30, HAlign::Center)
                      .get_component<Text>();
    gm.experiencetext = label(hud, "XPText", ui::at(ui::kTopRight, {-24, -16}, {360, 44}), 30,
                              HAlign::Right).get_component<Text>();
    GameObject& mission = label(hud, "MissionText", ui::at(ui::kCenter, {0, 120}, {900, 80}), 40,
                                HAlign::Center);
    gm.target_of_the_mission_text = mission.get_component<Text>();

    // Ammunition: the stock, the bar and the buy button, in the top band so the weapons below stay
    // in sight.
    ui::make_image(hud, "AmmoBarBack", ui::at(ui::kTopLeft, {104, -104}, {300, 30}),
                   "ui/ammo_bar_bg");
    // The fill is inset by 6 on each side of its back: 300 by 30 becomes 288 by 18, and the corner
    // moves from (104, -104) to (110, -110). Change both together.
    GameObject& fill = ui::make_image(hud, "AmmoBarFill", ui::at(ui::kTopLeft, {110, -110}, {288, 18}),
                                      "ui/ammo_bar_fill");
    auto& fill_img = *fill.get_component<Image>();
    fill_img.fill_method = FillMethod::Horizontal;
    fill_img.raycast_target = false;
    GameObject& stock = label(hud, "AmmoText", ui::at(ui::kTopLeft, {104, -66}, {300, 36}), 26,
                              HAlign::Left);
    auto& bar = w.create("AmmoBar").add_component<AmmoBar>();
    bar.ammoBar = &fill_img;
    bar.ammoText = stock.get_component<Text>();
    GameObject& buy = ui::make_button(hud, "BuyAmmoButton",
                                      ui::Loc{texts::kBattle, texts::battle::kBuyAmmo},
                                      ui::at(ui::kTopLeft, {420, -72}, {200, 60}), "ui/button", 24);
    buy.add_component<BuyAmmo>();
    buy.add_component<AudioSource>("coins").play_on_awake = false;
    // The listener holds a Ref and tests it, so a click after the component is gone does nothing.
    Ref<BuyAmmo> buy_ref(buy.get_component<BuyAmmo>());
    buy.get_component<Button>()->on_click.add_listener([buy_ref] {
        if (buy_ref) buy_ref->Buy_Ammo();
    });

    // Pause menu, EMP, laser truck, the Avenger's switch and the close-in turret.
    build_battle_controls(w, hud, gm);

    // --- loading overlay: a tip, a fade to black, then the results ---
    GameObject& overlay_canvas = ui::make_canvas(w, "LoadingOverlay", 100);
    // The overlay covers the whole screen on canvas order 100, above the HUD at 10. It starts
    // fully transparent and ignores raycasts; otherwise an invisible image would take the clicks
    // meant for the buttons below.
    GameObject& overlay = ui::make_image(overlay_canvas, "Overlay", ui::fill(), "", Color::black());
    auto& overlay_img = *overlay.get_component<Image>();
    overlay_img.color.a = 0;
    overlay_img.raycast_target = false;
    // The tips are entries of the battle's table, shown through the tip's binding.
    GameObject& tip = ui::make_text(overlay, "Tip", ui::at(ui::kBottom, {0, 80}, {1100, 60}),
                                    ui::Loc{texts::kBattle, texts::battle::kTips[0]}, 28);
    // The tip has its own alpha, so it is hidden separately from the black image. It was built on
    // the first entry of kTips, which therefore must not be empty.
    tip.get_component<Text>()->set_alpha(0);
    // The Animator is added and set up before the LevelChanger that is given it, and both sit on
    // the overlay image they work with.
    auto& anim = overlay.add_component<Animator>();
    LevelChanger::SetupAnimator(anim, 1.0f);
    auto& changer = overlay.add_component<LevelChanger>();
    changer.animator = &anim;
    changer.overlay = &overlay_img;
    changer.tipText = tip.get_component<Text>();
    changer.tips.assign(texts::battle::kTips.begin(), texts::battle::kTips.end());
    // Comes after the overlay, because the tutorials are handed the overlay's canvas object.
    build_battle_tutorials(w, overlay_canvas);
    build_battle_sound(w);
    (void)scene;
}

}  // namespace scenes
