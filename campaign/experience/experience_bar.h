#pragma once
// The experience bar. For now only its class-wide working copies of the player's level and XP,
// which the battle adds to; they hold 0 until they are loaded in the run (the main menu loads
// them, as does a battle started directly), and from then on follow the profile.
#include "engine/core/component.h"

class ExperienceBar : public eng::Component {
public:
    static inline int playerlevel = 0;
    static inline float maxExperience = 0.0f;
    static inline float currentExperience = 0.0f;

    // The working copies from the stored "playerlevel", "maxExperience" and "currentExperience".
    static void LoadWorkingCopies();
};
