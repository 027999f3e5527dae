/*
 * Builds the template a fallen building leaves, rubble with a fracturing copy of the building as
 * its child, and separately the force that pushes fragments.
 */
#include "scenes/templates/city_ruins.h"

#include <algorithm>
#include <cmath>

#include "battle/city/explode_building.h"
#include "engine/core/explosion_force.h"
#include "engine/core/sprite_fracture.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"

namespace scenes {

using namespace eng;

GameObject& building_ruin(World& w, const char* building_art, Vec2 building_size, int ruin_order,
                          int debris_order) {
    GameObject& ruin = w.create_template("Ruin");
    auto& rubble = ruin.add_component<SpriteRenderer>("battle/ruin", Vec2{3, 2.2f});
    rubble.sorting_order = ruin_order;
    rubble.pivot = {0.5f, 0};

    GameObject& debris = w.create_template("Debris", &ruin.transform());
    auto& picture = debris.add_component<SpriteRenderer>(building_art, building_size);
    picture.sorting_order = debris_order;
    // Same base pivot as the rubble, so both stand on one ground line whatever their heights.
    picture.pivot = {0.5f, 0};
    auto& fracture = debris.add_component<SpriteFracture>();
    // Cells about as tall as they are wide: 12 to 30 fragments a building.
    fracture.columns = 3;
    // A building 4 wide and 6 tall gets 3 rows; at 12 tall, 6 is cut to 5. The width must not be
    // zero.
    fracture.rows =
        std::clamp(int(std::lround(2.0f * building_size.y / building_size.x)), 2, 5);
    debris.add_component<ExplodeBuilding>();
    return ruin;
}

void add_debris_force(World& w) {
    // Created as a scene object, not a template.
    auto& force = w.create("ExplosionForce").add_component<ExplosionForce2D>();
    force.radius = 10;
    force.force = 9;
}

}  // namespace scenes
