#include "weapons/projectiles/shell.h"

#include "game/ids.h"
#include "engine/core/game_object.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {

// Enemy rounds are not on the list: a shell flies on through them.
bool bursts_shell(const eng::GameObject& hit) {
    namespace tag = ids::tag;
    return hit.compare_tag(tag::kGround) || hit.compare_tag(tag::kMissile) ||
           hit.compare_tag(tag::kBomb) || hit.compare_tag(tag::kJet) ||
           hit.compare_tag(tag::kBomber) || hit.compare_tag(tag::kClusterSubmunition);
}

}  // namespace

void Shell::burst() {
    if (explosion) eng::instantiate(*explosion, transform().position(), eng::Quat::identity());
}

void Shell::update() {
    eng::GameObject& self = game_object();
    if (transform().position().y > kCeiling) {
        burst();
        eng::destroy(self);
        return;
    }
    // Asked every frame; the engine keeps the earliest deadline, so the first frame's decides.
    eng::destroy(self, kLifeTime);
}

void Shell::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (self.destroy_requested() || !bursts_shell(other.game_object())) return;
    burst();
    // The attacker still hears this touch and counts the kill; any further touch in this step
    // is not delivered, so the shell bursts once.
    eng::destroy(self);
}

void Shell::on_became_invisible() { eng::destroy(game_object()); }
