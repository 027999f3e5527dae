#pragma once
// The battle's own controls and extras, built into a battle scene: the pause button and menu,
// the EMP button and field, the Avenger's gun/missile switch, the laser button with the laser
// truck and its beam, and the close-in turret (inactive until the director finds it owned).
class GM;
namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace scenes {
void build_battle_controls(eng::World& w, eng::GameObject& hud_canvas, GM& gm);
}
