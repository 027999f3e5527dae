#include "weapons/guidance/radar.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "weapons/guidance/rail_missile.h"
#include "weapons/guidance/avenger_missile.h"
#include "weapons/guidance/guided_flight.h"
#include "weapons/guidance/hq9_missile.h"
#include "weapons/guidance/iron_dome_missile.h"
#include "weapons/guidance/patriot_missile.h"
#include "weapons/guidance/proximity_detector.h"
#include "weapons/guidance/s400_missile.h"
#include "weapons/guidance/starstreak_missile.h"
#include "weapons/guidance/short_range_missile.h"
#include "weapons/guidance/tor_m2e_missile.h"

namespace {

// Calls f on whichever interceptor component the object carries; an object with none is left
// alone.
template <class F>
void with_interceptor(eng::GameObject& obj, F&& f) {
    if (auto* m = obj.get_component<PatriotMissile>()) return f(*m);
    if (auto* m = obj.get_component<TorM2EMissile>()) return f(*m);
    if (auto* m = obj.get_component<HQ9Missile>()) return f(*m);
    if (auto* m = obj.get_component<S400Missile>()) return f(*m);
    if (auto* m = obj.get_component<IronDomeMissile>()) return f(*m);
    if (auto* m = obj.get_component<ShortRangeMissile>()) return f(*m);  // Strela-10, Tunguska
    if (auto* m = obj.get_component<AvengerMissile>()) return f(*m);
    if (auto* m = obj.get_component<RailMissile>()) return f(*m);  // Akash, Nike Hercules
    if (auto* m = obj.get_component<StarstreakMissile>()) return f(*m);
}

}  // namespace

void Radar::start() {
    eng::tween_scale(transform(), eng::Vec3{kPeakScale, kPeakScale, kPeakScale}, kPulseHalfTime)
        .on_complete([this] { ShrinkBack(); });
}

void Radar::ShrinkBack() {
    eng::tween_scale(transform(), eng::Vec3{kRestScale, kRestScale, kRestScale}, kPulseHalfTime)
        .on_complete([this] { Arm(); });
}

void Radar::Arm() {
    eng::GameObject* m = missile.get();
    if (!m) return;
    eng::GameObject& self = game_object();
    with_interceptor(*m, [&](auto& interceptor) { interceptor.radar = self; });
}

void Radar::update() {
    eng::GameObject* m = missile.get();
    eng::GameObject& self = game_object();
    if (!m) {
        eng::kill_tweens(self);
        eng::destroy(self);
        return;
    }
    if (!target_locked) return;
    // Once the locked attacker is gone, back to the touched point (the marker never moves).
    const eng::GameObject* target = enemy_target.get();
    eng::Vec3 aim = target ? target->transform().position() : transform().position();
    with_interceptor(*m, [&](auto& interceptor) { interceptor.destiny = aim; });
    // The Starstreak's fuse also trips on the locked attacker, while the fuse is still there.
    if (!target) return;
    if (auto* starstreak = m->get_component<StarstreakMissile>())
        if (eng::GameObject* fuse = starstreak->proximity_detector.get())
            if (auto* detector = fuse->get_component<ProximityDetector>())
                detector->target = *target;
}

void Radar::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& hit = other.game_object();
    if (!guidance::is_guided_target(hit)) return;
    target_locked = true;
    enemy_target = hit;
}
