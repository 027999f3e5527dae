#pragma once
// The battle's one-time tutorial panels: the first battle, the battle buttons and the Avenger,
// each a card over the frozen battle with a short text and a button that lets the battle run.
namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace scenes {
// level_changer: the loading overlay's object, hidden while a panel is open.
void build_battle_tutorials(eng::World& w, eng::GameObject& level_changer);
}
