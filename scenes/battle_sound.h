#pragma once
// The battle's sound: the stored sound switch applied, and the war ambience that starts 3 s in.
namespace eng { class World; }

namespace scenes {
void build_battle_sound(eng::World& w);
}
