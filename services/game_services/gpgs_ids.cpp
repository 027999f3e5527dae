/*
 * Reads each identifier from the settings by the name of its own function, through one macro that
 * writes all the function bodies.
 */
#include "services/game_services/gpgs_ids.h"

#include "engine/base/settings.h"

std::string GPGSIds::setting_key(const char* constant_name) {
    return std::string("game_services.ids.") + constant_name;
}

namespace {
// Nothing is kept here: each call asks the settings again, with the bare name as the fallback.
std::string id_of(const char* name) {
    return eng::Settings::instance().get_string(GPGSIds::setting_key(name), name);
}
}  // namespace

// #NAME turns the argument into text, so a function and its setting cannot drift apart:
// achievement_50_jets_intercepted() looks up "game_services.ids.achievement_50_jets_intercepted".
#define AD_GPGS_ID(NAME) \
    std::string GPGSIds::NAME() { return id_of(#NAME); }
// Each name here needs its declaration in the class. The header's kCount is kept by hand: 20
// achievements and 6 boards make 26.
AD_GPGS_ID(achievement_100_missiles_intercepted)
AD_GPGS_ID(achievement_1000_missiles_intercepted)
AD_GPGS_ID(achievement_10000_missiles_intercepted)
AD_GPGS_ID(achievement_25000_missiles_intercepted)
AD_GPGS_ID(achievement_50000_missiles_intercepted)
AD_GPGS_ID(achievement_100_bombs_intercepted)
AD_GPGS_ID(achievement_1000_bombs_intercepted)
AD_GPGS_ID(achievement_10000_bombs_intercepted)
AD_GPGS_ID(achievement_25000_bombs_intercepted)
AD_GPGS_ID(achievement_50000_bombs_intercepted)
AD_GPGS_ID(achievement_50_jets_intercepted)
AD_GPGS_ID(achievement_100_jets_intercepted)
AD_GPGS_ID(achievement_250_jets_intercepted)
AD_GPGS_ID(achievement_500_jets_intercepted)
AD_GPGS_ID(achievement_1000_jets_intercepted)
AD_GPGS_ID(achievement_50_nukes_intercepted)
AD_GPGS_ID(achievement_100_nukes_intercepted)
AD_GPGS_ID(achievement_150_nukes_intercepted)
AD_GPGS_ID(achievement_200_nukes_intercepted)
AD_GPGS_ID(achievement_250_nukes_intercepted)
AD_GPGS_ID(leaderboard_level)
AD_GPGS_ID(leaderboard_missiles_destroyed)
AD_GPGS_ID(leaderboard_bombs_destroyed)
AD_GPGS_ID(leaderboard_jets_destroyed)
AD_GPGS_ID(leaderboard_nukes_destroyed)
AD_GPGS_ID(leaderboard_rage_experience_gained)
#undef AD_GPGS_ID
