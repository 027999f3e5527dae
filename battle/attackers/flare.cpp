/*
 * Releases decoy flares in a timed sequence and puts each one out when it touches a marked object.
 * ReleaseSequence() handles the timing and calls ReleaseOne() for each flare; a flare's own
 * component only reacts to contacts.
 */
#include "battle/attackers/flare.h"

#include "battle/attackers/flare_destructible.h"
#include "engine/base/random.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

void Flare::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (self.destroy_requested()) return;
    if (other.game_object().get_component<FlareDestructible>()) eng::destroy(self);
}

// The references are taken by value because the routine outlives the call that creates it, and
// reference parameters could dangle across the waits.
eng::Routine Flare::ReleaseSequence(eng::Ref<eng::GameObject> flare,
                                    eng::Ref<eng::GameObject> flarePoint) {
    co_await eng::wait_seconds(eng::game_random().range(1.5f, 3.5f));
    // A fresh draw of 2..5 before each release: two always, a third to fifth ever less likely.
    for (int n = 0; n < eng::game_random().range(2, 6); ++n) {
        // With even draws, a third flare comes 3 times in 4, a fourth 3 in 8 and a fifth 3 in 32.
        ReleaseOne(flare, flarePoint);
        co_await eng::wait_seconds(eng::game_random().range(0.2f, 0.5f));
    }
}

eng::GameObject* Flare::ReleaseOne(const eng::Ref<eng::GameObject>& flare,
                                   const eng::Ref<eng::GameObject>& flarePoint) {
    const eng::GameObject* tmpl = flare.get();
    const eng::GameObject* point = flarePoint.get();
    if (!tmpl || !point || !eng::World::has_current()) return nullptr;
    const eng::Transform& at = point->transform();
    eng::GameObject& made = eng::instantiate(*tmpl, at.position(), at.rotation());
    const float push = float(eng::game_random().range(2, 4));
    // A flare without a body is still created and returned, just not pushed.
    if (auto* body = made.get_component<eng::Rigidbody2D>()) {
        const eng::Vec3 up = at.up();
        body->add_force(eng::Vec2{up.x, up.y} * push, eng::ForceMode::Impulse);
    }
    return &made;
}
