/*
 * Fires two rounds for each accepted tap. trigger pays for the pair and starts the turn; shot then
 * plays one sound and leaves the timed rounds, the smoke and the reload to SequenceFire.
 */
#include "weapons/guns/m19.h"

#include "battle/hud/ammo_bar.h"

void M19::trigger() {
    if (!pressed_on_sky() || !(AmmoBar::currentAmmo > 0)) return;
    if (!aim_at_touch()) return;
    // Both rounds are paid for here, so a full magazine of 10 gives five taps.
    AmmoBar::currentAmmo -= 2;
    Fire();
}

void M19::shot() {
    play_own_sound();
    start_routine(SequenceFire());
}

eng::Routine M19::SequenceFire() {
    const float r1 = spread();
    const float r2 = spread();
    one_round(r1);
    co_await eng::wait_seconds(kPairGap);
    one_round(r2);
    play(smoke);
    if (AmmoBar::currentAmmo <= 0 && !isReloading) start_reload();
}

void M19::one_round(float r) {
    play(flame1);
    if (const eng::GameObject* muzzle = firing_Point1.get())
        launch_round(*muzzle, r, row().muzzle_impulse);
    eject_case(row().case_force, true);
}
