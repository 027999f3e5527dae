/*
 * Sets one random sprite at start from at most the first three names; with two names, the draw
 * covers just those two.
 */
#include "battle/scenery/sky_type.h"

#include <algorithm>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/sprite_renderer.h"

void SkyType::start() {
    auto* sr = game_object().get_component<eng::SpriteRenderer>();
    if (!sr || skyType.empty()) return;
    int k = eng::cosmetic_random().range(0, std::min(3, int(skyType.size())));
    sr->set_sprite(skyType[std::size_t(k)]);
}
