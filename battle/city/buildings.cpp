/*
 * Decides what a touch does to a building. Small hits are counted and, once there are enough,
 * handled like missiles; a destructive hit then either starts the shield shrinking or, with no
 * active shield, brings the building down. The fall spawns the effects, updates the battle's loss
 * records and removes the object.
 */
#include "battle/city/buildings.h"

#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "game/ids.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace {
constexpr int kSmallHitsToBreak = 5;
constexpr float kShieldShrinkSeconds = 0.4f;
constexpr float kFireY = -16.52f;
}  // namespace

float buildings::ground_y_for_scene(const std::string& scene) {
    if (scene == "USA") return -16.99f;
    if (scene == "Russia") return -17.3f;
    if (scene == "Israel") return -17.2f;
    return -17.1f;
}

void buildings::start() {
    bullet_hit_count = 0;
    eng::Transform* first = transform().child_count() > 0 ? transform().child(0) : nullptr;
    // A building without children gets a null shield, so its first destructive hit destroys it.
    shield = first ? &first->game_object() : nullptr;
    if (eng::GameObject* s = shield.get()) s->set_active(true);
}

void buildings::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& hitter = other.game_object();

    // Enemy bullets and submunitions chip away; from the fifth on they count as a missile.
    if (hitter.compare_tag(ids::tag::kEnemyBullet) ||
        hitter.compare_tag(ids::tag::kClusterSubmunition)) {
        ++bullet_hit_count;
        // Retagging the hitter lets it pass the check below. The count is never lowered: hits 1 to
        // 4 do nothing, the fifth starts the shield shrinking, and a sixth after those 0.4 s
        // destroys the building.
        if (bullet_hit_count >= kSmallHitsToBreak) hitter.set_tag(ids::tag::kMissile);
    }

    bool destructive = hitter.compare_tag(ids::tag::kMissile) ||
                       hitter.compare_tag(ids::tag::kNukeExplosion) ||
                       hitter.compare_tag(ids::tag::kBomb) ||
                       hitter.compare_tag(ids::tag::kEnemySmallExp);
    if (!destructive) return;

    // The shield takes every destructive hit until its shrink has finished.
    if (eng::GameObject* s = shield.get(); s && s->active_self()) {
        // The callback runs later, so it holds a reference and checks it again in case the shield
        // has gone by then.
        eng::Ref<eng::GameObject> sref = shield;
        eng::tween_scale(s->transform(), {0, 0, 0}, kShieldShrinkSeconds)
            .ease(eng::Ease::Linear)
            .on_complete([sref] {
                if (eng::GameObject* g = sref.get()) g->set_active(false);
            });
        return;
    }
    destroy_building();
}

void buildings::destroy_building() {
    if (EventManager* hub = EventManager::Instance.get()) hub->FireBuildingCameraShakeEvent();

    eng::Vec3 pos = transform().position();
    eng::Quat rot = transform().rotation();
    // Only the explosion uses the scene's ground height: in "USA" a building at x = 12 explodes at
    // (12, -16.99), while its fire sits at y = -16.52 as in every scene.
    float ground_y = ground_y_for_scene(eng::World::current().active_scene_name());
    if (eng::GameObject* t = buildingExplosion.get())
        eng::instantiate(*t, {pos.x, ground_y, 0}, rot);
    if (game_object().get_component<BankOrCapital>()) GM::IsProtectedBuildingHit = true;
    if (eng::GameObject* t = fire.get()) eng::instantiate(*t, {pos.x, kFireY, 0}, rot);
    if (eng::GameObject* t = ruin.get()) eng::instantiate(*t, pos, rot).set_active(true);
    GM::lostInfra += 1;
    eng::destroy(game_object());
}
