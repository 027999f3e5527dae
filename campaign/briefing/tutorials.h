#pragma once
// The one-time tutorial panels at the start of a battle: the first battle, the battle buttons,
// and the first battle with the Avenger equipped. While a panel is open the battle stands still
// (time scale 0) and the loading overlay is hidden, until the panel's dismiss button calls
// SetTimeScaleToOne. A panel counts as shown from the moment it opens.
//
// Scene wiring: the three panels (hidden), level_changer (the loading overlay's object); this
// component's own object is the tutorial object, which hides itself when nothing is pending.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class Tutorials : public eng::Component {
public:
    eng::Ref<eng::GameObject> flak_tutorial;
    eng::Ref<eng::GameObject> buttons_tutorial;
    eng::Ref<eng::GameObject> avenger_tutorial;
    eng::Ref<eng::GameObject> level_changer;

    int flak_tutorial_has_shown = 0;
    int buttons_tutorial_has_shown = 0;
    int avenger_tutorial_has_shown = 0;

    void start() override;  // picks the panel of this battle, if any
    // Bound to every panel's dismiss button: the battle runs again, the overlay shows.
    void SetTimeScaleToOne();
};
