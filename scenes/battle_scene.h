#pragma once
// The battle scenes ("USA", "Russia", "Israel", "China", "Ukraine", "DPRK", "Iran", "Rage") share
// one layout: sky, land, the 13 building sites, the director with its salvo missiles, the HUD and
// the loading overlay.
namespace eng { class World; }

namespace scenes {
void build_battle(eng::World& world);
}
