#pragma once
// The player's side of a battle scene: the 27 weapons (inactive until the spawner activates the
// equipped one), their defence positions and shared templates, and the out-of-ammunition voice.
#include "engine/core/world.h"

namespace scenes {

void build_arsenal(eng::World& w);

}  // namespace scenes
