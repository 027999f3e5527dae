#pragma once
// The Avenger's switch between its minigun and its guided rockets. Shown only when the Avenger is
// the equipped weapon; every battle starts in gun mode.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/static_reset.h"

class GunOrMissileButton : public eng::Component {
public:
    // Exactly one is true while the Avenger fights; a battle starts in gun mode.
    static inline bool isGun = true;
    static inline bool isMissile = false;
    static inline eng::StaticReset launch_values{isGun, isMissile};

    // The button's picture by mode: [0] gun, [1] missile.
    std::array<std::string, 2> btn_sprites;

    void awake() override;
    void start() override;

    // Click handler: gun <-> missiles; plays the button's own sound either way.
    void SwitchFiringSystem();
};
