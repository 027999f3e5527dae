#pragma once
// The game-services platform's own screens, drawn by the game over the active scene on a canvas
// of their own: the sign-in panel, the achievements screen and the leaderboards screen. They only
// show and ask; the game-services client decides what the buttons do.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/platform/game_services.h"

namespace eng {
class Button;
class GameObject;
class InputField;
class LocalizedText;
class Text;
class World;
}  // namespace eng

namespace platform {

// Names the tests and the game find the controls by.
namespace screen_names {
inline constexpr std::string_view kAccountName = "GameServicesAccountName";
inline constexpr std::string_view kPassword = "GameServicesPassword";
inline constexpr std::string_view kSignIn = "GameServicesSignIn";
inline constexpr std::string_view kCancel = "GameServicesCancel";
inline constexpr std::string_view kMessage = "GameServicesMessage";
inline constexpr std::string_view kClose = "GameServicesClose";
inline constexpr std::string_view kList = "GameServicesList";
}  // namespace screen_names

// Account name and password, "Sign in" and "Cancel", and a line for what went wrong.
class SignInPanel : public eng::Component {
public:
    eng::Ref<eng::InputField> name_field, password_field;
    eng::Ref<eng::Text> password_stars;  // the password is never drawn as typed
    eng::Ref<eng::LocalizedText> message;
    eng::Ref<eng::Button> sign_in_button;

    std::function<void(const std::string& name, const std::string& password)> on_submit;
    std::function<void()> on_cancel;

    // An entry of the services' table under the fields (empty: none).
    void show_message(std::string_view entry);
    // While a sign-in is under way the panel takes no second one.
    void set_busy(bool busy);
    bool busy() const { return busy_; }

    void update() override;

private:
    bool busy_ = false;
};

// Opens the sign-in panel over the world's scene.
SignInPanel& open_sign_in_panel(eng::World& world);

// A list screen (achievements or leaderboards) with its title, a message line, the list and a
// "Close" button that removes it. It opens with "Loading..." until the answer fills it.
class ServiceListScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> list;  // the scroll view's content column
    eng::Ref<eng::LocalizedText> message;

    void show_message(std::string_view entry);

    struct AchievementRow {
        std::string id;
        std::int64_t steps = 0;
    };
    void show_achievements(const std::vector<AchievementRow>& rows);

    struct Board {
        std::string board;
        std::vector<LeaderboardScore> rows;
    };
    void show_boards(const std::vector<Board>& boards);
};

ServiceListScreen& open_achievements_screen(eng::World& world);
ServiceListScreen& open_leaderboards_screen(eng::World& world);

}  // namespace platform
