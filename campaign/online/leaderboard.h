#pragma once
// The online leaderboard panel of the nation select. Five public boards (player level, missiles,
// bombs, aircraft and nuclear bombs intercepted) on the leaderboard web service: when the panel
// first opens in a visit it uploads the player's values to all five under the chosen name, and it
// shows one board at a time, the top of it or, when the name is on it, a window around the player
// (20 rows above, 9 below) with the player's own rows in red. A name containing one of the
// refused words is not saved. An answer for a board other than the one now selected is dropped.
//
// Scene wiring: profileTutorialPanel (hidden), the five tab buttons and their labels in board
// order, playerNameDisplayText, playerNameInputField, and the row labels rankText, nameText and
// scoreText (at least as many of each as nameText holds; names are drawn without markup).
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace eng
namespace platform { struct LeaderboardEntry; }

class Leaderboard : public eng::Component {
public:
    static constexpr std::string_view kNoName = "You";
    static constexpr const char* kSelectedColour = "#FF3600";
    static constexpr eng::Color kOwnRowColour{1, 0, 0, 1};
    static constexpr int kRowsAbove = 20, kRowsBelow = 9;
    static constexpr std::string_view kRowPlaceholder = "**";
    static constexpr std::string_view kInvalidNameWarning =
        "Player name contains inappropriate words and was not saved.";

    eng::Ref<eng::GameObject> profileTutorialPanel;
    std::string playerName;
    std::vector<eng::Ref<eng::Button>> Leaderboardbuttons;
    std::vector<eng::Ref<eng::Text>> LeaderboardbuttonsText;
    eng::Ref<eng::Text> playerNameDisplayText;
    eng::Ref<eng::InputField> playerNameInputField;
    std::vector<std::string> badWords{"fuck", "sex", "shit", "pussy", "dick", "bitch"};
    // Settings ("leaderboards.public_key_..."), read when the panel is made.
    std::string publicLeaderboardKeyLevel;
    std::string publicLeaderboardKeyMissiles;
    std::string publicLeaderboardKeyBombs;
    std::string publicLeaderboardKeyLevelAircrafts;
    std::string publicLeaderboardKeyNukes;
    std::vector<eng::Ref<eng::Text>> rankText, nameText, scoreText;

    Leaderboard();

    // Clears the rows and asks for the board.
    void GetLeaderboard(const std::string& _publicLeaderboardKey);
    // Uploads one entry; its completion is ignored.
    void SetLeaderboardEntry(const std::string& _publicLeaderboardKey, const std::string& _username,
                             int _score);
    // The tab buttons' handler: the last clicked control tells which.
    void SelectLeaderboard();
    // The save button's handler.
    void SavePlayerName();
    bool IsNameValid(std::string_view name) const;

    void start() override;

    // The key of the board last asked for (its answer is the one shown).
    const std::string& selected_key() const { return selected_; }
    // The key of the tab at this position; empty for any other index.
    const std::string& key_of(int index) const;

private:
    void ShowEntries(const std::vector<platform::LeaderboardEntry>& entries);
    void ColourTabs(int selected);
    std::string selected_;
};
