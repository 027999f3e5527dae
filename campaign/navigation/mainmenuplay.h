#pragma once
// The main menu's buttons, and the click sounds that buttons of every screen play: the objects
// tagged "buttonSound1" (the ordinary click) and "buttonSound2" (back, nation select from the
// menu, quit) of the last scene whose mainmenuplay started.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

class mainmenuplay : public eng::Component {
public:
    static inline eng::Ref<eng::GameObject> buttonSound1;
    static inline eng::Ref<eng::GameObject> buttonSound2;

    // Seconds, in real time, between a navigation click and its load.
    static constexpr float kLoadDelay = 0.3f;

    void start() override;

    void BacktoMenu();    // scene 0
    void NationSelect();  // scene 1, the back click
    void LevelSelect();   // scene 1
    void Settings();      // scene 12
    void QuitGame();
    // Shows the object tagged "hint" when it is hidden, hides it when shown.
    void Hints();
    static inline eng::StaticReset launch_values{buttonSound1, buttonSound2};
};

// Plays a click sound object's sound source from its start. False, with no effect, when the
// object is gone or has no sound source: the button then does not proceed.
bool play_click(const eng::Ref<eng::GameObject>& sound);

// The scene loading after a click: the click sound, then after 0.3 s of real time the load by
// build index. Nothing happens when the click sound is missing (false). Each call schedules its
// own load.
bool load_after_click(const eng::Ref<eng::GameObject>& sound, int scene_index);
