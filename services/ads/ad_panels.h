#pragma once
// What the local ad network draws over the active scene: the house ad of a rewarded showing and
// the consent form. Each lives on a canvas of its own above every screen, is kept across scene
// loads while it is up, and goes away once answered.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"

namespace eng { class World; }

namespace platform {

// The house ad: like a full-screen ad on a phone, it holds the game while it is up (game time
// stands still) and gives the time scale back as it closes, before the reward is paid.
class HouseAdPanel : public eng::Component {
public:
    static constexpr float kCountdownSeconds = 5.0f;  // real time
    static constexpr int kCanvasOrder = 900;

    enum class Auto { None, WatchToEnd, Skip };

    // Called once, as the panel closes: whether the reward was earned.
    std::function<void(bool earned)> on_finished;
    std::function<void()> on_clicked;  // the player tapped the ad's art
    Auto autoplay = Auto::None;

    eng::Ref<eng::Text> countdown;
    eng::Ref<eng::Text> button_label;

    void update() override;
    void on_destroy() override;

    // The button: a skip during the countdown, a close after it.
    void Close();
    void Click();
    bool counted_down() const { return left_ <= 0; }

    // Builds the panel on its canvas in the world; returns its component.
    static HouseAdPanel& build(eng::World& w);

private:
    void show_seconds(int seconds);
    void release_game();
    float held_time_scale_ = 1;
    bool holding_game_ = false;
    float left_ = kCountdownSeconds;
    int shown_seconds_ = -1;
    bool closed_ = false;
};

// The consent form: a short text and two buttons.
class ConsentFormPanel : public eng::Component {
public:
    static constexpr int kCanvasOrder = 910;
    enum class Auto { None, Consent, Decline };

    // Called once, with the player's answer.
    std::function<void(bool consent)> on_answered;
    Auto autoplay = Auto::None;

    void update() override;
    void Answer(bool consent);

    static ConsentFormPanel& build(eng::World& w);

private:
    bool answered_ = false;
};

}  // namespace platform
