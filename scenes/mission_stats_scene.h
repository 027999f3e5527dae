#pragma once
// "MissionStats": the results of the battle just played, paid into the wallet.
namespace eng { class World; }

namespace scenes {
void build_mission_stats(eng::World& world);
}
