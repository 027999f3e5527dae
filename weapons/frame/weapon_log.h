#pragma once
// What the player's weapons did in this run: rounds fired and interceptors launched by weapon
// id, and attackers brought down by what brought them down (the equipped weapon's id, or
// "Centurion", "LaserTruck", "EMP" for the helpers that carry a `KillCredit`). Only the run
// report reads it.
#include <string_view>

#include "engine/core/component.h"

namespace eng { class GameObject; class Report; }

// Marks the objects whose kills belong to something other than the equipped weapon.
class KillCredit : public eng::Component {
public:
    std::string_view label;
};

namespace weapon_log {

void shot(std::string_view weapon, int rounds = 1);
void launched(std::string_view weapon);
// An attacker touched something that brings it down: its credit, else the equipped weapon for
// the player's kill tags, else its tag. The attacker's kill, if it follows, books it.
void note_killer(const eng::GameObject& killer);
void book_kill();
// The equipped weapon of this battle (set by the weapon spawner).
void set_equipped(std::string_view weapon);

int shots(std::string_view weapon);
int launches(std::string_view weapon);
int kills(std::string_view label);
void clear();
// {"weapons": {"shots": {...}, "launched": {...}, "kills": {...}}}
void write(eng::Report& report);

}  // namespace weapon_log
