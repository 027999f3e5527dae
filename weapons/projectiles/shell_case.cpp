/*
 * Schedules the case's removal once, at start, without per-frame work.
 */
#include "weapons/projectiles/shell_case.h"

#include "engine/core/world.h"

void ShellCase::start() { eng::destroy(game_object(), kLifeTime); }
