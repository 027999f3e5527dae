#pragma once
// Registers every scene the game has under its build index.
namespace eng { class World; }

namespace scenes {
void register_all(eng::World& world);
}
