/*
 * Creates the objects that leave a vehicle: rounds, spent cases, and rockets with their target
 * markers. Each function copies a template at a scene part's transform and pushes the copy if it
 * has a Rigidbody2D. No state is kept between calls; a returned pointer tells the caller whether
 * something was created.
 */
#include "weapons/vehicles/vehicle_shots.h"

#include "engine/base/random.h"
#include "engine/core/physics2d.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"
#include "weapons/guidance/radar.h"

namespace vehicle_shots {

using namespace eng;

void play(const Ref<ParticleSystem>& effect) {
    if (ParticleSystem* ps = effect.get()) ps->play();
}

GameObject* fire_round(const Ref<GameObject>& round, const Ref<GameObject>& muzzle,
                       float impulse) {
    const GameObject* tmpl = round.get();
    const GameObject* at = muzzle.get();
    if (!tmpl || !at) return nullptr;
    const Transform& m = at->transform();
    GameObject& copy = instantiate(*tmpl, m.position(), m.rotation());
    // A copy without a body is still returned, so callers count it as a shot although it gets no
    // push.
    if (auto* rb = copy.get_component<Rigidbody2D>())
        rb->add_force(m.right().xy() * -impulse, ForceMode::Impulse);
    return &copy;
}

void eject_case(const Ref<GameObject>& spent_case, const Ref<GameObject>& ejector) {
    const GameObject* tmpl = spent_case.get();
    const GameObject* at = ejector.get();
    if (!tmpl || !at) return;
    const Transform& e = at->transform();
    GameObject& copy = instantiate(*tmpl, e.position(), e.rotation());
    // Both values are drawn before the body is looked up, so each ejected case uses two draws from
    // the shared generator.
    const float n = float(game_random().range(100, 180));
    const float m = float(game_random().range(10, 80));
    if (auto* rb = copy.get_component<Rigidbody2D>()) {
        rb->add_force(e.up().xy() * n);
        rb->add_force(e.right().xy() * m);
    }
    copy.transform().set_local_scale({0.5f, 0.5f, 0.5f});
}

GameObject* launch_rocket(const Ref<GameObject>& rocket, const Ref<GameObject>& marker,
                          const GameObject* launch_point, const Transform& fallback,
                          Vec3 target) {
    const GameObject* tmpl = rocket.get();
    // Checked before the marker is made, so a missing rocket template leaves no marker behind.
    if (!tmpl) return nullptr;
    GameObject* mark = nullptr;
    if (const GameObject* m = marker.get())
        mark = &instantiate(*m, target, m->transform().rotation());
    // One transform supplies position, heading and push, so the rocket is pushed the way it
    // points.
    const Transform& from = launch_point ? launch_point->transform() : fallback;
    GameObject& copy = instantiate(*tmpl, from.position(), guidance::upright_along(from.up()));
    // The link can be set only now, because the marker is created before the rocket it refers to.
    if (mark)
        if (auto* r = mark->get_component<Radar>()) r->missile = copy;
    const float k = float(game_random().range(10, 15));
    if (auto* rb = copy.get_component<Rigidbody2D>())
        rb->add_force(from.up().xy() * k, ForceMode::Impulse);
    return &copy;
}

}  // namespace vehicle_shots
