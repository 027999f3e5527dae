#pragma once
// The Starstreak: fires StarstreakMissile, and hands each shot's marker to the missile's
// proximity fuse before the push, so the fuse can trip on the marker from the launch on.
#include "weapons/launchers/missile_launcher.h"

class Starstreak final : public launchers::MissileLauncher {
public:
    Starstreak();

protected:
    void before_push(eng::GameObject& interceptor, eng::GameObject& marker) override;
};
