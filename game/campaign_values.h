#pragma once
// Class-wide campaign values that the battle shares with the campaign screens. The values live
// with the screens that own them; this header gathers them so that battle code, which runs before
// any of those screens exists, reaches them in one include. None of them is stored as such: the
// profile keys behind them ("playerlevel", "maxExperience", "currentExperience", the enemy power
// keys, "RageXP", "doubleAmmoState") are in game/profile_keys.h.
#include "campaign/experience/experience_bar.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/power/power_bar.h"
#include "game/profile_keys.h"
#include "services/rage/rage_ranking_manager.h"
