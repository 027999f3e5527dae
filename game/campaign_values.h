#pragma once
// Class-wide campaign values that the battle shares with the campaign screens. The values live
// with the screens that own them; this header gathers them so that battle code, which runs before
// any of those screens exists, reaches them in one include. None of them is stored as such: the
// profile keys behind them are in keys:: below.
#include <string_view>

#include "campaign/experience/experience_bar.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/power/power_bar.h"
#include "services/rage/rage_ranking_manager.h"

namespace keys {
// Profile keys behind the values above, with their defaults.
inline constexpr std::string_view kPlayerLevel = "playerlevel";  // int, default 1
inline constexpr int kPlayerLevelDefault = 1;
inline constexpr std::string_view kMaxExperience = "maxExperience";  // float, default 20000
inline constexpr float kMaxExperienceDefault = 20000.0f;
inline constexpr std::string_view kCurrentExperience = "currentExperience";  // float, default 0
inline constexpr std::string_view kDoubleAmmoState = "doubleAmmoState";  // text, default ""
}  // namespace keys
