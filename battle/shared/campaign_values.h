#pragma once
// Class-wide values that the battle shares with the campaign screens. The screens' own behaviour
// (the experience bar, the power bars, the weekly campaign, the booster buttons, the main menu)
// belongs to those screens; these are only the fields the battle and the weapons read and write,
// so a battle runs before any of those screens exists. None of them is stored as such: the
// profile keys behind them are in keys:: below.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

// Working copies of the player's level and XP. They hold 0 until an experience bar starts in the
// run (the main menu carries one); from then on they follow the profile.
class ExperienceBar : public eng::Component {
public:
    static inline int playerlevel = 0;
    static inline float maxExperience = 0.0f;
    static inline float currentExperience = 0.0f;
};

// The enemies' maximum power, fixed for the run.
class PowerBar : public eng::Component {
public:
    static inline float Rage_maxXP = 200000.0f;
    static inline float USAEnemy_maxPower = 700000.0f;
    static inline float RussiaEnemy_maxPower = 1000000.0f;
    static inline float IsraelEnemy_maxPower = 400000.0f;
    static inline float ChinaEnemy_maxPower = 600000.0f;
    static inline float UkraineEnemy_maxPower = 6000000.0f;
    static inline float DPRKEnemy_maxPower = 8000000.0f;
    static inline float IranEnemy_maxPower = 10000000.0f;

    // The maximum power of a nation by its id ("USA"...), or of the Rage enemy for "Rage";
    // 0 for any other text.
    static float max_power(std::string_view nation_id);
};

// The weekly Rage campaign is open. Set by the campaign screen; keeps its last value after that
// screen is left, so a battle played before any campaign screen books no campaign XP.
class RageRankingManager : public eng::Component {
public:
    static inline bool hasCampaignStarted = false;
};

// The booster buttons, with the two values "doubleAmmoState" takes.
#include "battle/controls/boosters.h"

// The click sounds that buttons of every screen play: the objects tagged "buttonSound1" (the
// ordinary click) and "buttonSound2" (back, nation select from the menu, quit) of the last scene
// whose main menu started.
class mainmenuplay : public eng::Component {
public:
    static inline eng::Ref<eng::GameObject> buttonSound1;
    static inline eng::Ref<eng::GameObject> buttonSound2;
};

// Plays a click sound object's sound source from its start. False, with no effect, when the
// object is gone or has no sound source: the button then does not proceed.
bool play_click(const eng::Ref<eng::GameObject>& sound);

namespace keys {
// Profile keys behind the values above, with their defaults.
inline constexpr std::string_view kPlayerLevel = "playerlevel";  // int, default 1
inline constexpr int kPlayerLevelDefault = 1;
inline constexpr std::string_view kMaxExperience = "maxExperience";  // float, default 20000
inline constexpr float kMaxExperienceDefault = 20000.0f;
inline constexpr std::string_view kCurrentExperience = "currentExperience";  // float, default 0
inline constexpr std::string_view kDoubleAmmoState = "doubleAmmoState";  // text, default ""
}  // namespace keys
