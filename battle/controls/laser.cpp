/*
 * Publishes the truck's animator for the laser button, with the beam off.
 */
#include "battle/controls/laser.h"

#include "engine/core/game_object.h"

void Laser::start() {
    animator = game_object().get_component<eng::Animator>();
    if (eng::Animator* a = animator.get()) a->set_bool("FireLaser", false);
}
