#pragma once
// The laser truck's shop panel: the truck is bought once for 1,000,000 cash; the battle controls
// then fire its beam. "isLaserTruckOwned" holds 1 once bought and 0 before; any other value
// leaves the panel as the scene set it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class LaserTruck : public eng::Component {
public:
    static constexpr int kPrice = 1000000;  // cash

    // Set in the scene; any may be absent.
    eng::Ref<eng::Button> laserTruck;  // the buy button
    eng::Ref<eng::GameObject> cash_icon;
    eng::Ref<eng::Text> buyText;

    int isLaserTruckOwned = 0;  // re-read every frame

    void update() override;
    void buy();
};
