#pragma once
// The fixed table of the player's 27 air-defence weapons and the naming of the keys that store
// each weapon's purchase, upgrade state and three upgradable statistics. The weapons screen
// shows and sells from it; the weapons read their statistics with the same defaults. This is
// the one place the weapons' numbers live.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/ids.h"

enum class WeaponCurrency { Cash, Diamonds };

enum class WeaponFamily {
    Launcher,           // "_max_missiles", "_missile_speed"
    Gun,                // "_precision", "_maxAmmo"
    GunMissileVehicle,  // "_max_missiles", "_max_bullets" (the Avenger)
    Cannon,             // "_shell_Velocity", "_aim_Time" (the Flak 88)
};

// One upgradable statistic: stored under weapon id + suffix as a float.
struct WeaponStat {
    std::string_view suffix;  // "_max_missiles", ..., "_reload_Time"
    std::string_view label;   // "Max missiles", ..., "Reload time"
    std::string_view unit;    // "pieces", "Km/h", "m", "rounds", "m/s", "sec"
    float def = 0.0f;         // value with the key absent
    float bar_max = 0.0f;     // full length of the screen's bar
    float step = 0.0f;        // added by each upgrade (negative for falling statistics)
};

struct WeaponEntry {
    int index = 0;                  // carousel position and description index
    std::string_view id;            // stem of every key of the weapon
    std::string_view display_name;  // the weapon's title
    bool has_price = true;          // false for the starter weapon, which is always owned
    int price = 0;
    WeaponCurrency currency = WeaponCurrency::Cash;  // upgrades are paid in the same currency
    WeaponFamily family = WeaponFamily::Launcher;
    std::array<WeaponStat, 3> stats;  // stat 1, stat 2, reload time
    int upgrade_cost_first = 0;       // cost of the first upgrade
    int upgrade_cost_step = 0;        // added to the cost after each upgrade
};

namespace weapon_catalogue {

inline constexpr int kMaxUpgrades = 3;
inline constexpr int kStatCount = 3;
inline constexpr int kReloadStat = 2;  // every weapon's third statistic

inline constexpr std::string_view kReloadSuffix = "_reload_Time";

// All 27 rows in carousel order.
const std::array<WeaponEntry, ids::kWeaponCount>& entries();

// Exact, case-sensitive id match; null for a text that is no weapon id.
const WeaponEntry* find(std::string_view id);
// The row at a carousel position; null outside 0..26.
const WeaponEntry* at(int index);
// The id at a carousel position; empty outside 0..26.
std::string_view id_at(int index);

// Key texts (W is the weapon id), from the profile's key families (game/profile_keys.h):
// "is" + W + "_Bought" (empty for the starter weapon, which has none), W + "_upgrade_Level",
// W + "_upgrade_Cost", W + stat suffix (stat 0..2; empty outside).
std::string bought_key(const WeaponEntry& w);
std::string level_key(const WeaponEntry& w);
std::string cost_key(const WeaponEntry& w);
std::string stat_key(const WeaponEntry& w, int stat);

// Value of a statistic, or of the upgrade cost, after n upgrades from absent keys.
float stat_after(const WeaponEntry& w, int stat, int upgrades);
int upgrade_cost_after(const WeaponEntry& w, int upgrades);

// Stored state, each read with the catalogue's default. An unknown id reads as nothing: not
// bought, level 0, cost 0, statistic 0.
bool is_bought(std::string_view id);              // the starter weapon always
int stored_level(std::string_view id);            // default 0
int stored_upgrade_cost(std::string_view id);     // default: the first upgrade cost
float stored_stat(std::string_view id, int stat);  // default: the catalogue default
// The equipped weapon id, default "Flak88Gun".
std::string equipped_weapon();

}  // namespace weapon_catalogue
