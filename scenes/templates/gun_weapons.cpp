#include "scenes/templates/weapon_arsenal.h"

namespace scenes {

void build_guns(eng::World&, const WeaponKit&, DefenseWeaponSpawner&) {}

}  // namespace scenes
