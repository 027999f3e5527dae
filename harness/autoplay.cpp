#include "harness/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/core/camera.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/profile.h"

namespace {

constexpr std::array<std::string_view, 5> kTargetTags = {"missile", "Bomb", "ClusterSubmunition",
                                                         "jet", "Bomber"};
constexpr std::array<std::string_view, 6> kHeldGuns = {"Shilka", "Indian_Shilka", "Gepard",
                                                       "M163_Vulcan", "Skyranger35", "Avenger"};
constexpr std::array<std::string_view, 2> kTapGuns = {"M19", "Flak88Gun"};

constexpr float kRoundSpeed = 60.0f;  // units per second, about what the guns' rounds fly
constexpr float kTurnTime = 0.4f;     // a gun's aiming turn
constexpr float kMarkerLead = 0.5f;   // seconds ahead of an attacker a marker is placed
constexpr double kMarkerPatience = 2.0;  // seconds an interceptor gets before another is sent

bool listed(std::string_view id, const auto& list) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void AutoPlayer::join(eng::World& world) {
    world.create("AutoPlayer").add_component<AutoPlayer>();
}

void AutoPlayer::start() {
    weapon_ = profile::get(keys::EquippedWeapon);
    holds_ = listed(weapon_, kHeldGuns);
    gun_ = holds_ || listed(weapon_, kTapGuns);
    if (auto* spawner = eng::World::current().find_object_of_type<DefenseWeaponSpawner>())
        if (eng::Ref<eng::GameObject>* field = spawner->weapon_field(weapon_)) weapon_obj_ = *field;
}

void AutoPlayer::refresh_tracks() {
    const float dt = eng::Time::delta_time();
    // Forget the fallen, update the living, add the newcomers.
    std::erase_if(tracks_, [](const Track& t) { return !t.obj || !t.obj->active_in_hierarchy(); });
    for (Track& t : tracks_) {
        eng::Vec3 p = t.obj->transform().position();
        eng::Vec2 now{p.x, p.y};
        if (dt > 0) t.velocity = (now - t.last) * (1.0f / dt);
        t.last = now;
    }
    for (std::string_view tag : kTargetTags) {
        eng::World::current().find_all_with_tag(tag, scratch_);
        for (eng::GameObject* o : scratch_) {
            bool known = std::any_of(tracks_.begin(), tracks_.end(),
                                     [o](const Track& t) { return t.obj.get() == o; });
            if (known || o->destroy_requested()) continue;
            eng::Vec3 p = o->transform().position();
            tracks_.push_back({o, {p.x, p.y}, {}});
        }
    }
}

AutoPlayer::Track* AutoPlayer::choose_target(eng::Vec2 weapon_at, bool side_limited,
                                             bool faces_right, double now) {
    Track* best = nullptr;
    for (Track& t : tracks_) {
        if (t.obj->destroy_requested()) continue;
        // An interceptor is on its way: give it time before sending the next one.
        if (!gun_ && now - t.marked_at < kMarkerPatience) continue;
        // In view, above the city's roofs' reach of the guns.
        if (std::fabs(t.last.x) > 39 || t.last.y > 19 || t.last.y < -16) continue;
        if (side_limited) {
            const float dx = t.last.x - weapon_at.x;
            if (faces_right ? dx < 1 : dx > -1) continue;
        }
        if (!best || t.last.y < best->last.y) best = &t;
    }
    return best;
}

void AutoPlayer::update() {
    refresh_tracks();
    eng::Input& in = eng::World::current().input();
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;

    eng::Vec2 weapon_at{0, -17};
    bool faces_right = true;
    if (const eng::GameObject* w = weapon_obj_.get()) {
        eng::Vec3 p = w->transform().position();
        weapon_at = {p.x, p.y + 2};
        faces_right = w->transform().rotation().y != 0;  // guns face right when turned
    }
    const double now = eng::Time::time();
    Track* target = choose_target(weapon_at, gun_, faces_right, now);
    if (!target) {
        if (down_) in.queue({eng::PointerEvent::Kind::Up, in.position()});
        down_ = false;
        return;
    }
    float lead = kMarkerLead;
    if (gun_) {
        const float dist = std::hypot(target->last.x - weapon_at.x, target->last.y - weapon_at.y);
        lead = kTurnTime + dist / kRoundSpeed;
    }
    const eng::Vec2 aim = target->last + target->velocity * lead;
    const eng::Vec2 px = cam->world_to_screen(aim);

    if (holds_) {
        in.queue({down_ ? eng::PointerEvent::Kind::Move : eng::PointerEvent::Kind::Down, px});
        down_ = true;
        return;
    }
    if (now < next_tap_) return;
    next_tap_ = now + tap_interval;
    target->marked_at = now;
    in.queue({eng::PointerEvent::Kind::Down, px});
    in.queue({eng::PointerEvent::Kind::Up, px});
}
