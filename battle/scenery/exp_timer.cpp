/*
 * Reads the delay once at start; changing end_exp_time later has no effect.
 */
#include "battle/scenery/exp_timer.h"

#include "engine/core/world.h"

void ExpTimer::start() { eng::destroy(game_object(), end_exp_time); }
