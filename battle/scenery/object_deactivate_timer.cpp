#include "battle/scenery/object_deactivate_timer.h"

#include "engine/core/game_object.h"

void ObjectDeactivateTimer::on_enable() {
    invoke("Deactivate", time_to_deactivate, [this] { game_object().set_active(false); });
}

// Hidden early: the wait is dropped and the next showing starts a fresh one.
void ObjectDeactivateTimer::on_disable() { cancel_invoke("Deactivate"); }
