#include "scenes/scene_list.h"

#include "engine/core/world.h"
#include "scenes/title_scene.h"

namespace scenes {

void register_all(eng::World& world) {
    world.scenes().add(0, "menu", build_title);
}

}  // namespace scenes
