#include "battle/attackers/enemy_bullet.h"

#include "battle/attackers/attacker_contract.h"
#include "game/ids.h"
#include "engine/core/game_object.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

void EnemyBullet::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    bool stops = hit.compare_tag(ids::tag::kBuildings) || hit.compare_tag(ids::tag::kGround) ||
                 hit.compare_tag(ids::tag::kPlayerShell) ||
                 hit.compare_tag(ids::tag::kNukeExplosion);
    if (!stops) return;  // the laser and interceptors let it fly on
    spent_ = true;
    // Both settings are needed: with gravity left on, a dynamic body would start falling again
    // before it is removed.
    if (auto* body = self.get_component<eng::Rigidbody2D>()) {
        body->set_velocity({});
        body->set_gravity_scale(0);
    }
    attackers::leave_explosion(bullet_hit_effect, self, attackers::ExplosionPose::OwnRotation);
    // Gone at the frame's end, so the building it struck still counts it.
    attackers::remove_after_contacts(self);
}

// A round that leaves the view goes without a hit effect.
void EnemyBullet::on_became_invisible() { eng::destroy(game_object()); }
