#pragma once
// The rail launchers, Akash and Nike Hercules: one missile waits frozen on the rail
// (`missile_spawn_point`) until a tap pushes it off and starts its engine; the next one is put on
// the rail when the magazine still holds missiles (Akash) or when the reload ends. With the stock
// spent no new missile appears on the rail.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "weapons/launchers/missile_launcher.h"

namespace launchers {

class RailLauncher : public MissileLauncher {
public:
    eng::Ref<eng::GameObject> missile_spawn_point;  // the rail
    eng::Ref<eng::GameObject> missile_to_launch;    // the missile waiting on the rail

    void FireMissile() override;

protected:
    using MissileLauncher::MissileLauncher;

    // The rail missile's template.
    virtual const eng::Ref<eng::GameObject>& rail_missile() const = 0;
    // Lights the pushed missile's engine.
    virtual void start_engine(eng::GameObject& m) = 0;
    // After the launch: what the magazine calls for next.
    virtual void after_launch() = 0;

    void after_first_load() override { put_on_rail(); }
    void on_reload_done() override { put_on_rail(); }
    void put_on_rail();
};

}  // namespace launchers

class AkashLauncher final : public launchers::RailLauncher {
public:
    eng::Ref<eng::GameObject> akash_missile;  // the rail missile's template
    AkashLauncher();

protected:
    const eng::Ref<eng::GameObject>& rail_missile() const override { return akash_missile; }
    void start_engine(eng::GameObject& m) override;
    void after_launch() override;
    void on_reload_done() override;
};

class NikeHerculesLauncher final : public launchers::RailLauncher {
public:
    eng::Ref<eng::GameObject> nike_missile;  // the rail missile's template
    NikeHerculesLauncher();

protected:
    const eng::Ref<eng::GameObject>& rail_missile() const override { return nike_missile; }
    void start_engine(eng::GameObject& m) override;
    void after_launch() override { Reload_Missiles(); }
    // One missile a magazine: the reloading mark alone keeps the next tap off.
    void Tap() override;
};
