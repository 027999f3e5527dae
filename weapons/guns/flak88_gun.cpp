/*
 * Fires single shells through the shared aiming turn. awake reads the statistics before start
 * builds the stock from them; a tap then passes trigger, Fire and, once the turn ends, shot, which
 * itself asks for the reload.
 */
#include "weapons/guns/flak88_gun.h"

#include "battle/hud/ammo_bar.h"

void Flak88Gun::awake() {
    find_voice();
    read_stats();
    take_defence_position(MirroredAt::Position0, true);
}

void Flak88Gun::read_stats() {
    shell_Velocity = catalogue_stat(0);
    aim_Speed = catalogue_stat(1);
    reload_Time = catalogue_stat(2);
    maxAmmo = kStock;
}

void Flak88Gun::start() {
    flak88_fire = game_object().get_component<eng::Animator>();
    // -1 stands for no animator, and firing_animation then reports false, so the gun can still
    // fire.
    fire_state_ = flak88_fire ? flak88_fire->state_index(kFireState) : -1;
    GunBody::start();
}

bool Flak88Gun::firing_animation() const {
    const eng::Animator* a = flak88_fire.get();
    return a && fire_state_ >= 0 && a->current_state_index() == fire_state_;
}

void Flak88Gun::trigger() {
    if (!pressed_on_sky() || firing_animation() || !(AmmoBar::currentAmmo > 0)) return;
    if (!aim_at_touch()) return;
    // Taken before the turn, so a second tap during it finds the magazine of one empty.
    AmmoBar::currentAmmo -= 1;
    Fire();
}

void Flak88Gun::shot() {
    play_own_sound();
    if (eng::Animator* a = flak88_fire.get()) a->set_trigger(kFireTrigger);
    play(flame);
    // The push is the shell_Velocity statistic, since this gun's row leaves muzzle_impulse at 0.
    if (const eng::GameObject* muzzle = firing_Point.get()) launch_round(*muzzle, 0, shell_Velocity);
    eject_case(row().case_force, false);
    play(smoke);
    start_reload();
}
