#pragma once
// The game-services manager: signs the player in (silently at start, by hand from the statistics
// panel), saves the profile snapshot as the game's one cloud save and loads it back, loads it on
// the first run, reports scores and achievement steps, and opens the platform's own screens.
// One lives on the main menu's object tagged "GPGSManager" and is kept across scene loads; a copy
// brought by a later visit to the menu destroys itself at once. Its messages go to the statistics
// panel of "levels" and to the start-up load panel of "menu".
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "services/platform/game_services.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class Statistics;

class GPGSManager : public eng::Component {
public:
    // True while the player is not signed in.
    bool signIn_Btn_Active = true;
    bool isLoading = false;  // from the open request to the end of the read
    bool isSaving = false;   // from the open request to the commit's answer
    // The saved game's name; the setting "cloud_save_name" when the scene object is created.
    std::string fileName = "MySaveFile";
    // The panel of "levels" that the latest save or load started there writes to.
    eng::Ref<Statistics> statistics;
    // Set in the menu scene: the start-up load panel (inactive, with its ObjectDeactivateTimer
    // disabled) and its message label.
    eng::Ref<eng::GameObject> startup_load_panel;
    eng::Ref<eng::Text> startup_load_text;

    static constexpr std::string_view kSaveDescription = "My Save File Description";
    static constexpr float kLoadPanelSeconds = 7.0f;  // game time, DisableLoadPanel's wait

    // Manual sign-in; when already signed in by name, only says so in the log.
    void SignIn();
    // Signed in to an account the player named. The account a first start makes on its own
    // counts as signed in for saving, but SIGN IN still opens the sign-in panel for it: that is
    // how a second device reaches the first one's cloud save.
    bool SignedInByName() const;
    // The cloud-save entry point: returns at once; the result arrives later.
    void SaveData();
    void LoadData();
    // Fire and forget; neither checks the sign-in. An increment below 0 is not sent. answered,
    // when given, gets the service's answer (true: the steps were accepted).
    void DoLeaderboard(const std::string& _leaderboard, int _score);
    void DoIncrementalAchievement(const std::string& _achievement, int _increment_steps,
                                  std::function<void(bool accepted)> answered = {});
    void ShowAchievementsUI();
    void ShowLeaderboardUIBtn();
    // Every sign-in result, silent and manual.
    void ProcessAuthentication(platform::SignInStatus status);
    // Hides the start-up load panel 7 s (game time) after a load began in "menu".
    eng::Routine DisableLoadPanel();

    void awake() override;  // a second manager destroys itself; the first is kept across loads
    void start() override;  // silent sign-in

    // The manager on the active object tagged "GPGSManager", or null.
    static eng::Ref<GPGSManager> find();

private:
    void OnSaveOpened(platform::SavedGameRequestStatus status,
                      const platform::SavedGameMetadata& game);
    void OnSaveCommitted(platform::SavedGameRequestStatus status);
    void OnLoadOpened(platform::SavedGameRequestStatus status,
                      const platform::SavedGameMetadata& game);
    void OnLoadRead(platform::SavedGameRequestStatus status, const std::vector<std::uint8_t>& data);
    // Writes a checked snapshot into the profile; false (nothing written) when it fails its check.
    bool ApplySnapshot(std::string_view text);

    // The statistics panel of the scene "levels", when the operation starts there.
    eng::Ref<Statistics> PanelOfThisScene();
    void ShowOnPanel(const eng::Ref<Statistics>& panel, std::string_view entry);
    void ShowStartupMessage(std::string_view entry);
    void SetStartupText(std::string_view entry);
    void EnableStartupTimer();

    // Each operation writes to the panel it started on, and only while that panel lives.
    eng::Ref<Statistics> savePanel_;
    eng::Ref<Statistics> loadPanel_;
};
