#include "scenes/title_scene.h"

#include "battle/wallet/gmaster.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

void build_title(eng::World& world) {
    using namespace eng;
    kit::main_camera(world, {0.42f, 0.68f, 0.93f, 1});

    // The wallet starts here, before anything can pay: it also moves an old install's cash.
    world.create("Gmaster").add_component<Gmaster>();

    GameObject& land = world.create("Land");
    land.transform().set_position(Vec3{0, -19, 0});
    land.add_component<SpriteRenderer>("square", Vec2{90, 6}).color = {0.36f, 0.55f, 0.27f, 1};
}

}  // namespace scenes
