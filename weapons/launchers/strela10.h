#pragma once
// The Strela-10: one firing point on a turret that elevates. Each tap draws a new elevation
// (15..26 degrees), turns the turret there in 0.3 s and fires when the turn ends; taps during
// the turn are refused, and the turret stays at its last elevation.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "weapons/launchers/missile_launcher.h"

class Strela10 final : public launchers::MissileLauncher {
public:
    static constexpr float kTurnTime = 0.3f;

    eng::Ref<eng::GameObject> turret;  // the elevating part; carries the firing point
    float angle = 0;                   // degrees: the elevation of the next shot

    Strela10();
    void FireMissile() override;

protected:
    void Tap() override;

private:
    void TurretReady();
};
