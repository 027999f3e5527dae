#pragma once
// The game's own command-line flags: start a battle the way the level and Rage buttons do.
#include <string>

#include "engine/backends/app.h"

namespace app {

struct BattleFlags {
    int level = -1;   // --level N
    int waves = -1;   // --waves N
    std::string rage; // --rage bank|capital|oilrig
    std::string weapon;  // --weapon ID: stored as the equipped weapon
    int turret = -1;     // --turret N: the close-in turret owned, with N rounds
    bool autoplay = false;  // --autoplay: a test player defends the city
};

// False with a message for an unknown flag or a bad value.
bool parse_battle_flags(const std::vector<std::string>& args, BattleFlags& out, std::string& error);

// Writes the battle director's class-wide fields as the buttons would and loads the XP working
// copies from the profile, as the main menu does before any battle.
void apply_battle_flags(const BattleFlags& flags);

eng::GameHooks game_hooks();

}  // namespace app
