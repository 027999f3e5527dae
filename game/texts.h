#pragma once
// The localisation tables and entries the game's code shows (assets/locales/<language>.json), and
// the names of their arguments. Every language holds every entry listed in kUsed.
#include <array>
#include <string_view>

namespace texts {

struct Entry {
    std::string_view table, entry;
};

// --- the battle scenes: HUD, mission goal, pause menu, EMP button, loading tips ---
inline constexpr std::string_view kBattle = "sceneBattle";
namespace battle {
inline constexpr std::string_view kWaves = "waves";                // {waves}
inline constexpr std::string_view kWavesEndless = "wavesEndless";
inline constexpr std::string_view kCash = "cash";                  // {cash}, "n0"
inline constexpr std::string_view kExperience = "experience";      // {xp}, "n0"
inline constexpr std::string_view kProtectCapital = "protectCapital";
inline constexpr std::string_view kProtectBank = "protectBank";
inline constexpr std::string_view kProtectOilRig = "protectOilRig";
inline constexpr std::string_view kProtectHomes = "protectHomes";  // {percent}
inline constexpr std::string_view kBuyAmmo = "buyAmmo";            // {price}, "n0"
inline constexpr std::string_view kPaused = "paused";
inline constexpr std::string_view kResume = "resume";
inline constexpr std::string_view kQuit = "quit";
inline constexpr std::string_view kEmp = "emp";
inline constexpr std::array<std::string_view, 5> kTips = {"tip1", "tip2", "tip3", "tip4", "tip5"};
}  // namespace battle

// --- the results screen ---
inline constexpr std::string_view kMissionStats = "sceneMissionStats";
namespace mission_stats {
inline constexpr std::string_view kMissionFailed = "missionFailed";
inline constexpr std::string_view kMissionComplete = "missionComplete";
inline constexpr std::string_view kMissionOver = "missionOver";
inline constexpr std::string_view kExperience = "experience";  // {xp}, "n0"
inline constexpr std::string_view kDouble = "double";
inline constexpr std::string_view kDoubleCash = "doubleCash";
inline constexpr std::string_view kNoInternet = "noInternet";
}  // namespace mission_stats

// --- the mission board: one description per kind of mission, by mission id 0 to 5 ---
inline constexpr std::string_view kLevels = "sceneLevels";
namespace missions {
inline constexpr std::string_view kDestroyMissiles = "sceneLevels_Destroy_missiles";
inline constexpr std::string_view kDestroyBombs = "sceneLevels_Destroy_bombs";
inline constexpr std::string_view kDestroyBomber = "sceneLevels_Destroy_bomber";
inline constexpr std::string_view kDestroyMissileJet = "sceneLevels_Destroy_missile_jet";
inline constexpr std::string_view kDestroyNuclearBomber = "sceneLevels_Destroy_nuclear_bomber";
inline constexpr std::string_view kDestroyNuclearBomb = "sceneLevels_Destroy_nuclear_bomb";
}  // namespace missions

// Argument names.
namespace arg {
inline constexpr std::string_view kWaves = "waves";
inline constexpr std::string_view kCash = "cash";
inline constexpr std::string_view kXp = "xp";
inline constexpr std::string_view kPercent = "percent";
inline constexpr std::string_view kPrice = "price";
}  // namespace arg

inline constexpr auto kUsed = std::to_array<Entry>({
    {kBattle, battle::kWaves},
    {kBattle, battle::kWavesEndless},
    {kBattle, battle::kCash},
    {kBattle, battle::kExperience},
    {kBattle, battle::kProtectCapital},
    {kBattle, battle::kProtectBank},
    {kBattle, battle::kProtectOilRig},
    {kBattle, battle::kProtectHomes},
    {kBattle, battle::kBuyAmmo},
    {kBattle, battle::kPaused},
    {kBattle, battle::kResume},
    {kBattle, battle::kQuit},
    {kBattle, battle::kEmp},
    {kBattle, battle::kTips[0]},
    {kBattle, battle::kTips[1]},
    {kBattle, battle::kTips[2]},
    {kBattle, battle::kTips[3]},
    {kBattle, battle::kTips[4]},
    {kMissionStats, mission_stats::kMissionFailed},
    {kMissionStats, mission_stats::kMissionComplete},
    {kMissionStats, mission_stats::kMissionOver},
    {kMissionStats, mission_stats::kExperience},
    {kMissionStats, mission_stats::kDouble},
    {kMissionStats, mission_stats::kDoubleCash},
    {kMissionStats, mission_stats::kNoInternet},
    {kLevels, missions::kDestroyMissiles},
    {kLevels, missions::kDestroyBombs},
    {kLevels, missions::kDestroyBomber},
    {kLevels, missions::kDestroyMissileJet},
    {kLevels, missions::kDestroyNuclearBomber},
    {kLevels, missions::kDestroyNuclearBomb},
});

}  // namespace texts
