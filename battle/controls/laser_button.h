#pragma once
// Fires the owned laser truck's beam for 4 s of game time per shot, at 5 diamonds a shot.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"

class LaserButton : public eng::Component {
public:
    static inline int laserstate = 0;  // 1 while the beam fires
    static inline eng::StaticReset launch_values{laserstate};

    static constexpr int kShotPrice = 5;  // diamonds
    static constexpr float kBeamSeconds = 4.0f;

    eng::Ref<eng::GameObject> LaserTruck;
    eng::Ref<eng::Button> laserbutton;
    eng::Ref<eng::GameObject> laserBeam;
    eng::Ref<eng::Text> AvailableBeamShots;
    int diamond = 0;  // copy of the stored diamonds, taken when the button starts

    void start() override;
    void update() override;  // the shots the diamonds pay for

    // Click handler.
    void shotLaser();
    void offLaser();

private:
    int shown_shots_ = -1;
};
