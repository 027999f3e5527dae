#pragma once
// The battle's pause button and its menu: pause, resume, and leaving the battle for the nation
// select without results.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class PauseAndUnpause : public eng::Component {
public:
    eng::Ref<eng::GameObject> pause_menu;

    // Resumes whenever the game is not running at full speed (also a pause set elsewhere, a
    // tutorial's), and otherwise pauses and shows the menu.
    void PauseAndUnpauseGame();
    // Back to the nation select at once: no end of battle is booked.
    void QuitMission();
};
