#include "harness/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "battle/scenery/defense_weapon_spawner.h"
#include "campaign/briefing/tutorials.h"
#include "engine/core/camera.h"
#include "engine/core/input.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/time.h"
#include "engine/core/ui/canvas.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/ui_rect.h"
#include "engine/core/world.h"
#include "game/profile.h"

namespace {

constexpr std::array<std::string_view, 5> kTargetTags = {"missile", "Bomb", "ClusterSubmunition",
                                                         "jet", "Bomber"};
// These two lists decide the mode: a weapon in neither is treated as a launcher, with a fixed
// lead, no side limit and a pause before the same target is marked again.
constexpr std::array<std::string_view, 6> kHeldGuns = {"Shilka", "Indian_Shilka", "Gepard",
                                                       "M163_Vulcan", "Skyranger35", "Avenger"};
constexpr std::array<std::string_view, 2> kTapGuns = {"M19", "Flak88Gun"};

constexpr float kRoundSpeed = 60.0f;  // units per second, about what the guns' rounds fly
constexpr float kTurnTime = 0.4f;     // a gun's aiming turn
constexpr float kMarkerLead = 0.5f;   // seconds ahead of an attacker a marker is placed
constexpr double kMarkerPatience = 2.0;  // seconds an interceptor gets before another is sent
// Other points for a marker along the attacker's path (seconds ahead), and for a gun along its
// line of fire (fractions of the way from the weapon to the aim), when the first lies off the sky.
constexpr std::array<float, 5> kMarkerLeads = {kMarkerLead, 0.3f, 0.8f, 0.1f, 1.2f};
constexpr std::array<float, 7> kFireLine = {1.0f, 0.8f, 0.6f, 0.4f, 1.3f, 1.7f, 2.2f};
// The HUD's top band (texts, ammunition bar, the row of buttons) in reference pixels of the
// 720-high canvas; the switch below it on the right is left to the hit test.
constexpr float kHudBand = 140.0f;
constexpr float kCanvasHeight = 720.0f;
constexpr float kRoofMargin = 0.5f;  // world units kept clear above the highest roof
constexpr std::array<std::string_view, 2> kCityTags = {"buildings", "Ground"};

bool listed(std::string_view id, const auto& list) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void mark_tutorials_shown() {
    profile::set(keys::FlakTutorialHasShown, 1);
    profile::set(keys::ButtonsTutorialHasShown, 1);
    profile::set(keys::AvengerTutorialHasShown, 1);
}

void AutoPlayer::join(eng::World& world) {
    world.create("AutoPlayer").add_component<AutoPlayer>();
}

void AutoPlayer::start() {
    weapon_ = profile::get(keys::EquippedWeapon);
    holds_ = listed(weapon_, kHeldGuns);
    gun_ = holds_ || listed(weapon_, kTapGuns);
    if (auto* spawner = eng::World::current().find_object_of_type<DefenseWeaponSpawner>())
        if (eng::Ref<eng::GameObject>* field = spawner->weapon_field(weapon_)) weapon_obj_ = *field;
    find_sky_floor();
    tutorials_ = eng::World::current().find_object_of_type<Tutorials>(true);
}

bool AutoPlayer::dismiss_tutorial() {
    const Tutorials* t = tutorials_.get();
    if (!t) return false;
    for (const eng::Ref<eng::GameObject>* panel :
         {&t->flak_tutorial, &t->buttons_tutorial, &t->avenger_tutorial}) {
        eng::GameObject* p = panel->get();
        if (!p || !p->active_in_hierarchy()) continue;
        // The panel's one button is its dismiss button: a tap on its middle.
        for (eng::Button* b : p->get_components_in_children<eng::Button>()) {
            const eng::UiRect* rect = b->game_object().get_component<eng::UiRect>();
            if (!rect) continue;
            const eng::Rect r = rect->screen_rect();
            const eng::Vec2 px{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            eng::Input& in = eng::World::current().input();
            if (down_) in.queue({eng::PointerEvent::Kind::Up, in.position()});
            down_ = false;
            in.queue({eng::PointerEvent::Kind::Down, px});
            in.queue({eng::PointerEvent::Kind::Up, px});
            break;
        }
        return true;
    }
    return false;
}

void AutoPlayer::find_sky_floor() {
    // The city stands from the scene's start and only ever gets lower.
    float top = -1e9f;
    for (std::string_view tag : kCityTags) {
        eng::World::current().find_all_with_tag(tag, scratch_);
        for (eng::GameObject* o : scratch_)
            for (eng::SpriteRenderer* r : o->get_components_in_children<eng::SpriteRenderer>(true))
                if (eng::Rect b; r->world_bounds(b)) top = std::max(top, b.y + b.h);
    }
    sky_floor_ = top + kRoofMargin;
}

bool AutoPlayer::open_sky(eng::Vec2 at, eng::Vec2& px) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam || at.y <= sky_floor_) return false;
    px = cam->world_to_screen(at);
    eng::World& world = eng::World::current();
    const eng::Vec2 screen = world.screen_size();
    const float band = kHudBand * screen.y / kCanvasHeight;
    if (px.x < 0 || px.x > screen.x || px.y < band || px.y > screen.y) return false;
    return !eng::Canvas::any_hit(world, px);
}

bool AutoPlayer::touch_point(const Track& t, eng::Vec2 weapon_at, eng::Vec2& px) {
    if (!gun_) {
        // A marker catches the attacker wherever on its path the attacker enters it.
        for (float lead : kMarkerLeads)
            if (open_sky(t.last + t.velocity * lead, px)) return true;
        return false;
    }
    // A gun fires along the bearing of the touch: any point on the line serves.
    const float dist = std::hypot(t.last.x - weapon_at.x, t.last.y - weapon_at.y);
    const eng::Vec2 aim = t.last + t.velocity * (kTurnTime + dist / kRoundSpeed);
    for (float f : kFireLine)
        if (open_sky(weapon_at + (aim - weapon_at) * f, px)) return true;
    return false;
}

void AutoPlayer::refresh_tracks() {
    const float dt = eng::Time::delta_time();
    // Forget the fallen, update the living, add the newcomers.
    std::erase_if(tracks_, [](const Track& t) { return !t.obj || !t.obj->active_in_hierarchy(); });
    for (Track& t : tracks_) {
        eng::Vec3 p = t.obj->transform().position();
        eng::Vec2 now{p.x, p.y};
        // Velocity is the last frame's movement over its time: 0.2 units in 0.02 s is 10 units per
        // second. When time stands still the old value is kept, which also avoids dividing by
        // zero.
        if (dt > 0) t.velocity = (now - t.last) * (1.0f / dt);
        t.last = now;
    }
    for (std::string_view tag : kTargetTags) {
        eng::World::current().find_all_with_tag(tag, scratch_);
        for (eng::GameObject* o : scratch_) {
            // The tag search returns attackers already tracked as well; adding them again would
            // lose their velocity and marker time.
            bool known = std::any_of(tracks_.begin(), tracks_.end(),
                                     [o](const Track& t) { return t.obj.get() == o; });
            if (known || o->destroy_requested()) continue;
            eng::Vec3 p = o->transform().position();
            // A newcomer starts with zero velocity, so its first aim has no lead; the next refresh
            // measures it.
            tracks_.push_back({o, {p.x, p.y}, {}});
        }
    }
}

AutoPlayer::Track* AutoPlayer::choose_target(eng::Vec2 weapon_at, bool faces_right, double now,
                                             eng::Vec2& px) {
    order_.clear();
    for (Track& t : tracks_) {
        if (t.obj->destroy_requested()) continue;
        // An interceptor is on its way: give it time before sending the next one.
        if (!gun_ && now - t.marked_at < kMarkerPatience) continue;
        // In view, above the city's roofs' reach of the guns.
        if (std::fabs(t.last.x) > 39 || t.last.y > 19 || t.last.y < -16) continue;
        if (gun_) {
            const float dx = t.last.x - weapon_at.x;
            if (faces_right ? dx < 1 : dx > -1) continue;
        }
        order_.push_back(&t);
    }
    std::sort(order_.begin(), order_.end(),
              [](const Track* a, const Track* b) { return a->last.y < b->last.y; });
    for (Track* t : order_)
        if (touch_point(*t, weapon_at, px)) return t;
    return nullptr;
}

void AutoPlayer::update() {
    if (dismiss_tutorial()) return;
    refresh_tracks();
    eng::Input& in = eng::World::current().input();
    if (!eng::Camera::main()) return;

    eng::Vec2 weapon_at{0, -17};
    bool faces_right = true;
    if (const eng::GameObject* w = weapon_obj_.get()) {
        eng::Vec3 p = w->transform().position();
        weapon_at = {p.x, p.y + 2};
        faces_right = w->transform().rotation().y != 0;  // guns face right when turned
    }
    const double now = eng::Time::time();
    if (!holds_ && now < next_tap_) return;
    eng::Vec2 px;
    Track* target = choose_target(weapon_at, faces_right, now, px);
    if (!target) {
        if (down_) in.queue({eng::PointerEvent::Kind::Up, in.position()});
        down_ = false;
        return;
    }
    if (holds_) {
        in.queue({down_ ? eng::PointerEvent::Kind::Move : eng::PointerEvent::Kind::Down, px});
        down_ = true;
        return;
    }
    next_tap_ = now + tap_interval;
    target->marked_at = now;
    in.queue({eng::PointerEvent::Kind::Down, px});
    in.queue({eng::PointerEvent::Kind::Up, px});
}
