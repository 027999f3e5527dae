#pragma once
namespace eng { class World; }

namespace scenes {
// Scene 0 until the main menu is laid out: sky, land and the game's name.
void build_title(eng::World& world);
}
