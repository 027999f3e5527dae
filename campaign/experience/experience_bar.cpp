#include "campaign/experience/experience_bar.h"

#include "game/profile.h"

void ExperienceBar::LoadWorkingCopies() {
    playerlevel = profile::get(keys::PlayerLevel);
    maxExperience = profile::get(keys::MaxExperience);
    currentExperience = profile::get(keys::CurrentExperience);
}
