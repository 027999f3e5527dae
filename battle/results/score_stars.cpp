#include "battle/results/score_stars.h"

#include "battle/director/gm.h"
#include "engine/core/game_object.h"

int ScoreStars::StarsFor(float lostPercentage) {
    if (lostPercentage <= 0) return 3;
    if (lostPercentage <= 50) return 2;
    if (lostPercentage <= 80) return 1;
    return 0;  // also an unreadable share
}

void ScoreStars::start() {
    if (GM::mission_end_state != 0) {
        // Stars beyond the earned ones keep the look the scene gave them.
        int lit = StarsFor(GM::lostInfraPercentage);
        for (int i = 0; i < lit; ++i)
            if (eng::GameObject* star = stars[size_t(i)].get()) star->set_active(true);
    } else {
        for (auto& s : stars)
            if (eng::GameObject* star = s.get()) star->set_active(false);
    }
    // The statistics texts have read the share by now; the next battle starts clean.
    GM::lostInfraPercentage = 0;
}
