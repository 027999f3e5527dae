#pragma once
// The statistics panel of the nation select ("levels"). Each opening of that screen reports the
// lifetime counters as steps of twenty incremental achievements and posts six board scores; the
// panel's buttons save and load the cloud save, sign in and open the platform's own screens, all
// through the game-services manager, which also writes the save and load messages here.
//
// Scene wiring: statisticsPanel (shown and hidden by the panel button), alreadySignIn_Panel (the
// "already signed in" notice), saved_loaded_panel and saved_loaded_panel_text (the message).
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/static_reset.h"
#include "game/profile_keys.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class GPGSManager;

class Statistics : public eng::Component {
public:
    eng::Ref<GPGSManager> gPGSManager;  // found by tag "GPGSManager" when the panel is created
    eng::Ref<eng::GameObject> statisticsPanel;
    eng::Ref<eng::GameObject> alreadySignIn_Panel;
    eng::Ref<eng::GameObject> saved_loaded_panel;
    eng::Ref<eng::Text> saved_loaded_panel_text;

    static constexpr float kPanelDelay = 0.3f;     // real seconds before the panel toggles
    static constexpr float kNoticeSeconds = 2.0f;  // game seconds the notice stays

    // One incremental achievement: five steps, one per fifth of its target.
    struct Achievement {
        const keys::IntKey* counter;
        int target;
        int step;  // counter units per step
        const keys::IntKey* old_step;
        std::string (*id)();
    };
    // Missiles, bombs, aircraft and nuclear bombs, five each, in reporting order.
    static const std::array<Achievement, 20>& Achievements();

    // An achievement whose last report has not been answered is not reported again, so a screen
    // opened twice in quick succession cannot send the same steps twice.
    static inline std::array<bool, 20> reportInFlight{};
    static inline eng::StaticReset launch_values{reportInFlight};

    // Buttons.
    void OpenPanel();
    void SaveGameBtn();
    void LoadGameBtn();
    void Google_SignInBtn();
    void Google_ShowLeaderboardUIBtn();
    void Google_ShowAchievementsUIBtn();

    // Reporting, each counter's five achievements, then the six boards.
    void Missiles_Intercepted_Achievement_Post();
    void Bombs_Intercepted_Achievement_Post();
    void Jets_Intercepted_Achievement_Post();
    void Nukes_Intercepted_Achievement_Post();
    void Leaderboard_Post();

    // Shows the "already signed in" notice for 2 s.
    eng::Routine SetactiveTimer();

    // The manager's save and load messages: the entry of the game-services table, shown on the
    // message panel.
    void ShowMessage(std::string_view entry);

    void awake() override;
    void start() override;

private:
    void PostAchievements(std::size_t first);
    eng::Routine TogglePanel(bool show);
};
