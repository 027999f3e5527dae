#pragma once
// The body every missile launcher shares. A launcher is a tap weapon: each tap on the sky fires
// one guided interceptor at the touched point from the selected firing point, with its own
// target marker, from a magazine that is reloaded from the stock once it is empty. The weapons
// differ only in their row (key prefix, magazine, firing-point cycle, launch impulse, facing,
// interceptor) and in three small shapes: the rail launchers (the missile waits on the rail),
// the Strela-10's turning turret and the Starstreak's proximity fuse (their own classes).
//
// Scene fields: `missile_firing_point` (launch points; a missile leaves along the point's up
// axis), the per-point effects that the launcher uses (`missile_flame` and `missile_smoke`, or
// `rocket_popout_smoke`; `initial_exhaust` after the push), the templates `missile` and
// `radar`, and the frame's `defensePos`. Every per-point array holds at least as many entries as
// the firing-point cycle uses; an array left empty plays nothing.
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/routine.h"
#include "weapons/frame/weapon_frame.h"
#include "weapons/guidance/guided_flight.h"

namespace launchers {

// Writes the launch's aim point and speed into the interceptor component of the row's kind.
using AimWriter = void (*)(eng::GameObject& interceptor, eng::Vec3 destiny, float speed);

template <class M>
void write_aim(eng::GameObject& interceptor, eng::Vec3 destiny, float speed) {
    if (M* m = interceptor.get_component<M>()) {
        m->destiny = destiny;
        m->speed = speed;
    }
}

// One launcher's numbers.
struct LauncherRow {
    std::string_view id;    // the weapon id, also the key prefix W of its statistics
    float magazine;         // M: missiles per reload
    int firing_points;      // the fixed cycle; 0 takes the length of `missile_firing_point`
    int impulse_min;        // the launch impulse is a whole number drawn from min..max
    int impulse_max;
    MirroredAt mirrored_at;
    AimWriter aim;
};

using guidance::upright_along;

class MissileLauncher : public WeaponFrame {
public:
    std::vector<eng::Ref<eng::GameObject>> missile_firing_point;
    std::vector<eng::Ref<eng::ParticleSystem>> missile_flame;
    std::vector<eng::Ref<eng::ParticleSystem>> missile_smoke;
    std::vector<eng::Ref<eng::ParticleSystem>> rocket_popout_smoke;
    std::vector<eng::Ref<eng::ParticleSystem>> initial_exhaust;
    eng::Ref<eng::GameObject> missile;  // the interceptor template
    eng::Ref<eng::GameObject> radar;    // the target-marker template

    eng::Vec2 missile_target_position{};  // the touched point in the world
    int selected_firing_point = 0;
    float total_missiles = 0;    // stock
    float current_missiles = 0;  // magazine
    float max_missiles = 0;      // stock statistic
    bool isReloadingMissiles = false;
    bool isFiringMissiles = false;
    float missile_speed = 0;
    float reload_Time = 0;

    void awake() override;
    void start() override;
    void update() override;

    // Fires one interceptor at `missile_target_position`. Called by the tap step only.
    virtual void FireMissile();
    // The reload in the launcher form: ends at once while the magazine holds missiles.
    void Reload_Missiles();

    const LauncherRow& row() const { return row_; }
    // Firing points the cycle runs through.
    int firing_point_count() const;
    // The missile leaves along the up axis of this point (null when the scene lacks it).
    eng::GameObject* firing_point(int index) const;

protected:
    explicit MissileLauncher(const LauncherRow& row) : WeaponFrame(row.id), row_(row) {}

    // The tap that passed every condition, after the aim point was stored.
    virtual void Tap();
    // After the first magazine was loaded (the rail launchers put a missile on the rail).
    virtual void after_first_load() {}
    // After a reload's wait, before the missiles move from the stock to the magazine.
    virtual void on_reload_done() {}
    // Between joining the marker to the interceptor and the launch push.
    virtual void before_push(eng::GameObject& interceptor, eng::GameObject& marker) {}

    // The launch from a point: marker, interceptor, effects, the push, aim point and speed.
    // Returns the interceptor, or null when a template or the point is missing.
    eng::GameObject* launch_from(int point);
    // The marker at the touched point.
    eng::GameObject* place_marker();
    int draw_impulse() const;
    eng::Vec3 destiny() const { return {missile_target_position.x, missile_target_position.y, 0}; }

private:
    eng::Routine ReloadRoutine();

    LauncherRow row_;
};

}  // namespace launchers
