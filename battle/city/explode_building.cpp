#include "battle/city/explode_building.h"

#include "engine/core/explosion_force.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

void ExplodeBuilding::start() {
    _explodable = game_object().get_component<eng::SpriteFracture>();
    eng::SpriteFracture* fracture = _explodable.get();
    if (!fracture) return;
    fracture->shatter();
    // Once per fallen building, so the scan for the scene's one force costs nothing per frame.
    if (auto* force = eng::World::current().find_object_of_type<eng::ExplosionForce2D>())
        force->explode(transform().position().xy());
}
