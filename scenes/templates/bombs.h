#pragma once
// Templates of the bombs that jets and drones drop: free-fall, guided, napalm and the cluster
// shell with its submunition. Each uses kit.explosion for what it leaves (a submunition
// kit.small_explosion); the cluster shell's burst is a harmless flash of its own.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"

namespace scenes {

// Six points: the most submunitions a burst releases.
inline constexpr int kClusterSpawnPoints = 6;

eng::GameObject& build_bomb_template(eng::World& w, const AirKit& kit);
eng::GameObject& build_guided_bomb_template(eng::World& w, const AirKit& kit);
// The fire a napalm bomb leaves: looks and sounds like an explosion, burns for its ExpTimer's
// life (the bomb shortens or lengthens it by where it lands); it carries kit.explosion's tag,
// with a reach of its own when that is the enemy blast's.
eng::GameObject& build_napalm_fire_template(eng::World& w, const AirKit& kit);
// A free-fall bomb that leaves `fire` (built with build_napalm_fire_template when null).
eng::GameObject& build_napalm_bomb_template(eng::World& w, const AirKit& kit,
                                            const eng::Ref<eng::GameObject>& fire = nullptr);
// Tag "ClusterSubmunition"; it only falls where the burst throws it.
eng::GameObject& build_cluster_submunition_template(eng::World& w, const AirKit& kit);
// The untagged flash shown when a cluster shell bursts.
eng::GameObject& build_cluster_burst_template(eng::World& w);
// A cluster shell with its six spawn points; builds its submunition when none is given.
eng::GameObject& build_cluster_bomb_template(
    eng::World& w, const AirKit& kit, const eng::Ref<eng::GameObject>& submunition = nullptr);

// Builds all of the above and fills kit.bomb, kit.guided_bomb, kit.napalm_bomb and
// kit.cluster_bomb. Needs kit.explosion and kit.small_explosion set first.
void build_bomb_templates(eng::World& w, AirKit& kit);

}  // namespace scenes
