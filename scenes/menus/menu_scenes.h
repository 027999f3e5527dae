#pragma once
// The menu screens around the battle, one builder each.
namespace eng {
class World;
}

namespace scenes::menus {
void build_main_menu(eng::World& world);       // 0 "menu"
void build_nation_select(eng::World& world);   // 1 "levels"
void build_arsenal_screen(eng::World& world);  // 6 "Arsenal"
void build_settings(eng::World& world);        // 12
void build_store_screen(eng::World& world);    // 13 "Store"
void build_rage_mode(eng::World& world);       // 14 "Rage Mode"
}  // namespace scenes::menus
