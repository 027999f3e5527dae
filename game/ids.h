#pragma once
// Names the whole game agrees on: weapon ids, nations and their key stems, tags, and the scene
// list by build index. Every text here is compared against stored keys or scene names, so the
// spelling is the stored one. The profile keys built from them are in game/profile_keys.h.
#include <array>
#include <cstddef>
#include <string_view>

namespace ids {

// --- weapons, in the weapons carousel's order ---
inline constexpr std::size_t kWeaponCount = 27;
inline constexpr std::array<std::string_view, kWeaponCount> kWeapons = {
    "Flak88Gun", "M19",        "Shilka",      "Nike_Hercules", "Avenger",   "Akash",
    "Strela10",  "Tunguska",   "TorM2E",      "PantsirS2",     "Iron_Dome", "NASAMS",
    "HQ9",       "S400",       "Patriot",     "Indian_Shilka", "Starstreak", "Gepard",
    "IRIST",     "DavidSling", "THAAD",       "S500",          "M163_Vulcan", "Bavar373",
    "Arrow3",    "Skyranger35", "OSA",
};
// The weapon every profile owns from the start (it has no "is..._Bought" key).
inline constexpr std::string_view kStarterWeapon = "Flak88Gun";

// Position in the carousel, or -1 for a text that is no weapon id.
constexpr int weapon_index(std::string_view id) {
    for (std::size_t i = 0; i < kWeapons.size(); ++i)
        if (kWeapons[i] == id) return int(i);
    return -1;
}
constexpr bool is_weapon(std::string_view id) { return weapon_index(id) >= 0; }

// --- nations ---
struct Nation {
    std::string_view id;            // battle scene name and key prefix ("USAEnemy_currentPower")
    std::string_view level_stem;    // stem of the levels-reached key ("US" + "levelReached")
    std::string_view levels_scene;  // its level-select scene
    int battle_scene;               // build index of its battle scene
    int levels_scene_index;         // build index of its level-select scene
};

inline constexpr std::size_t kNationCount = 7;
inline constexpr std::array<Nation, kNationCount> kNations = {{
    {"USA", "US", "USA Levels", 8, 2},
    {"Russia", "Russia", "Russia Levels", 9, 3},
    {"Israel", "Israel", "Israel Levels", 10, 4},
    {"China", "China", "China Levels", 11, 5},
    {"Ukraine", "Ukraine", "Ukraine Levels", 17, 16},
    {"DPRK", "DPRK", "DPRK Levels", 19, 18},
    {"Iran", "Iran", "Iran Levels", 21, 20},
}};

// The endless mode: battle "Rage", menu "Rage Mode".
inline constexpr std::string_view kRage = "Rage";

// The nation whose battle scene has this name, or null (menus, "Rage").
constexpr const Nation* nation_by_id(std::string_view id) {
    for (const Nation& n : kNations)
        if (n.id == id) return &n;
    return nullptr;
}

// --- tags ---
namespace tag {
// attackers, their munitions and decoys
inline constexpr std::string_view kMissile = "missile";
inline constexpr std::string_view kJet = "jet";
inline constexpr std::string_view kBomber = "Bomber";
inline constexpr std::string_view kBomb = "Bomb";
inline constexpr std::string_view kClusterSubmunition = "ClusterSubmunition";
inline constexpr std::string_view kIcbm = "ICBM";
inline constexpr std::string_view kFlare = "Flare";
inline constexpr std::string_view kEnemyBullet = "EnemyBullet";
// what brings an attacker down (also anything on kKillLayer)
inline constexpr std::string_view kPlayerShell = "Player_Shell";
inline constexpr std::string_view kAntimissile = "Antimissile";
inline constexpr std::string_view kSmallExp = "SmallExp";
inline constexpr std::string_view kEnemySmallExp = "EnemySmallExp";
inline constexpr std::string_view kLaser = "laser";
inline constexpr std::string_view kNukeExplosion = "NukeExplosion";
// the city
inline constexpr std::string_view kBuildings = "buildings";
inline constexpr std::string_view kGround = "Ground";
// objects found by tag
inline constexpr std::string_view kCommandVoiceOver = "CommandVoiceOver";
inline constexpr std::string_view kGunMissileBtn = "Gun/Missile_btn";
inline constexpr std::string_view kGpgsManager = "GPGSManager";
inline constexpr std::string_view kStatistics = "Statistics";
inline constexpr std::string_view kAd = "Ad";
inline constexpr std::string_view kButtonSound1 = "buttonSound1";
inline constexpr std::string_view kButtonSound2 = "buttonSound2";
inline constexpr std::string_view kHint = "hint";
}  // namespace tag

// Physics layer whose colliders bring attackers down, whatever their tag.
inline constexpr int kKillLayer = 6;

// --- scenes, by build index; the names are the ones the game compares ---
namespace scene {
inline constexpr int kMenu = 0;
inline constexpr int kLevels = 1;  // nation select
inline constexpr int kUsaLevels = 2;
inline constexpr int kRussiaLevels = 3;
inline constexpr int kIsraelLevels = 4;
inline constexpr int kChinaLevels = 5;
inline constexpr int kArsenal = 6;
inline constexpr int kMissionStats = 7;
inline constexpr int kUsa = 8;
inline constexpr int kRussia = 9;
inline constexpr int kIsrael = 10;
inline constexpr int kChina = 11;
inline constexpr int kSettings = 12;  // its name is never compared
inline constexpr int kStore = 13;
inline constexpr int kRageMode = 14;
inline constexpr int kRage = 15;
inline constexpr int kUkraineLevels = 16;
inline constexpr int kUkraine = 17;
inline constexpr int kDprkLevels = 18;
inline constexpr int kDprk = 19;
inline constexpr int kIranLevels = 20;
inline constexpr int kIran = 21;

inline constexpr int kCount = 22;
inline constexpr std::array<std::string_view, kCount> kNames = {
    "menu",          "levels",       "USA Levels",     "Russia Levels", "Israel Levels",
    "China Levels",  "Arsenal",      "MissionStats",   "USA",           "Russia",
    "Israel",        "China",        "Settings",       "Store",         "Rage Mode",
    "Rage",          "Ukraine Levels", "Ukraine",      "DPRK Levels",   "DPRK",
    "Iran Levels",   "Iran",
};

// The name of a build index, or an empty text for an index outside the list.
constexpr std::string_view name(int index) {
    return index >= 0 && index < kCount ? kNames[std::size_t(index)] : std::string_view{};
}
// The build index of a scene name, or -1.
constexpr int index_of(std::string_view scene_name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[std::size_t(i)] == scene_name) return i;
    return -1;
}
}  // namespace scene

}  // namespace ids
