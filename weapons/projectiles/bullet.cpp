#include "weapons/projectiles/bullet.h"

#include "game/ids.h"
#include "engine/core/game_object.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {

bool stops_bullet(const eng::GameObject& hit) {
    namespace tag = ids::tag;
    return hit.compare_tag(tag::kEnemyBullet) || hit.compare_tag(tag::kGround) ||
           hit.compare_tag(tag::kMissile) || hit.compare_tag(tag::kBomb) ||
           hit.compare_tag(tag::kJet) || hit.compare_tag(tag::kBomber) ||
           hit.compare_tag(tag::kClusterSubmunition);
}

}  // namespace

void Bullet::update() {
    eng::GameObject& self = game_object();
    if (transform().position().y > kCeiling) {
        eng::destroy(self);
        return;
    }
    // Asked every frame; the engine keeps the earliest deadline, so the first frame's decides.
    eng::destroy(self, kLifeTime);
}

void Bullet::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (self.destroy_requested() || !stops_bullet(other.game_object())) return;
    // The attacker still hears this touch and counts the kill; any further touch in this step
    // is not delivered, so one round brings down one attacker.
    eng::destroy(self);
}

void Bullet::on_became_invisible() { eng::destroy(game_object()); }
