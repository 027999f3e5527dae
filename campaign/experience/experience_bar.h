#pragma once
// The experience bar. For now only its class-wide working copies of the player's level and XP,
// which the battle adds to; they hold 0 until an experience bar starts in the run (the main menu
// carries one), and from then on follow the profile.
#include "engine/core/component.h"
#include "engine/core/static_reset.h"

class ExperienceBar : public eng::Component {
public:
    static inline int playerlevel = 0;
    static inline float maxExperience = 0.0f;
    static inline float currentExperience = 0.0f;
    static inline eng::StaticReset launch_values{playerlevel, maxExperience, currentExperience};
};
