#pragma once
// The Starstreak's missile: the guided body with its booster, its proximity fuse and its darts.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/weapon_kit.h"

namespace scenes {

// Darts each missile carries, and the scale each dart's burst takes.
inline constexpr int kStarstreakDarts = 3;
inline constexpr eng::Vec3 kDartBurstScale{1.6f, 1.6f, 1.0f};

eng::GameObject& build_starstreak_missile(eng::World& w, const WeaponKit& kit);

}  // namespace scenes
