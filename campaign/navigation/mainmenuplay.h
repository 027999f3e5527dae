#pragma once
// The main menu's buttons. For now only the click sounds that buttons of every screen play: the
// objects tagged "buttonSound1" (the ordinary click) and "buttonSound2" (back, nation select
// from the menu, quit) of the last scene whose main menu started.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

class mainmenuplay : public eng::Component {
public:
    static inline eng::Ref<eng::GameObject> buttonSound1;
    static inline eng::Ref<eng::GameObject> buttonSound2;
    static inline eng::StaticReset launch_values{buttonSound1, buttonSound2};
};

// Plays a click sound object's sound source from its start. False, with no effect, when the
// object is gone or has no sound source: the button then does not proceed.
bool play_click(const eng::Ref<eng::GameObject>& sound);
