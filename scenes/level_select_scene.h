#pragma once
namespace eng { class World; }

namespace scenes {
// The seven nations' level-select screens (2, 3, 4, 5, 16, 18, 20): thirty level buttons in the
// three wave bands, the boosters, and on five of them the briefing. Which nation is the active
// scene's.
void build_level_select(eng::World& world);
}
