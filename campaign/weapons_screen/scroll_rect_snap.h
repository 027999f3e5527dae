#pragma once
// The weapons screen's carousel: the button nearest the centre is the selected weapon. While the
// player drags, the content follows the finger; once released it glides to put that button in
// the centre, and the weapon's id goes to the panel (Upgrades) every frame.
#include <vector>

#include "campaign/weapons_screen/upgrades.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class UiRect;
}

class ScrollRectSnap : public eng::Component {
public:
    // Set in the scene.
    eng::Ref<eng::UiRect> panel;              // the carousel's content; its anchored x moves
    std::vector<eng::Ref<eng::UiRect>> bttn;  // one per weapon, in catalogue order
    eng::Ref<eng::UiRect> center;             // marks the carousel's centre
    // The panel the selection goes to; the Upgrades on the same object when unset.
    eng::Ref<Upgrades> upgrades;

    // Horizontal distance of each button from the centre, every frame.
    std::vector<float> distance;
    bool dragging = false;
    int minButtonNum = 0;  // the button nearest the centre; on a tie the later one

    void awake() override;   // finds the panel's Upgrades when none is set
    void start() override;   // sizes distance to the buttons
    void update() override;

    // Bound to the carousel's drag begin and end.
    void StartDrag() { dragging = true; }
    void EndDrag() { dragging = false; }

    // Moves the panel one step toward the anchored x `position` and publishes the selection.
    void LerpToBttn(float position);
};
