#pragma once
// The identifiers of the game-services project: twenty incremental achievements and six score
// boards. Their values belong to the deployment, so each is a setting
// ("game_services.ids.<constant's name>" in assets/settings.json, overridable from the data
// folder); a missing setting reads as the constant's own name.
#include <string>

class GPGSIds {
public:
    GPGSIds() = delete;

    static std::string achievement_100_missiles_intercepted();
    static std::string achievement_1000_missiles_intercepted();
    static std::string achievement_10000_missiles_intercepted();
    static std::string achievement_25000_missiles_intercepted();
    static std::string achievement_50000_missiles_intercepted();
    static std::string achievement_100_bombs_intercepted();
    static std::string achievement_1000_bombs_intercepted();
    static std::string achievement_10000_bombs_intercepted();
    static std::string achievement_25000_bombs_intercepted();
    static std::string achievement_50000_bombs_intercepted();
    static std::string achievement_50_jets_intercepted();
    static std::string achievement_100_jets_intercepted();
    static std::string achievement_250_jets_intercepted();
    static std::string achievement_500_jets_intercepted();
    static std::string achievement_1000_jets_intercepted();
    static std::string achievement_50_nukes_intercepted();
    static std::string achievement_100_nukes_intercepted();
    static std::string achievement_150_nukes_intercepted();
    static std::string achievement_200_nukes_intercepted();
    static std::string achievement_250_nukes_intercepted();

    static std::string leaderboard_level();
    static std::string leaderboard_missiles_destroyed();
    static std::string leaderboard_bombs_destroyed();
    static std::string leaderboard_jets_destroyed();
    static std::string leaderboard_nukes_destroyed();
    static std::string leaderboard_rage_experience_gained();

    static constexpr int kCount = 26;
    // The setting behind a constant: "game_services.ids." + its name.
    static std::string setting_key(const char* constant_name);
};
