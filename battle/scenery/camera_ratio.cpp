/*
 * Sets the main camera's aspect once at start: 1920x1080 gives r = 0.5625 and aspect 2, 2400x1080
 * gives 0.45 and about 2.22.
 */
#include "battle/scenery/camera_ratio.h"

#include "engine/core/camera.h"
#include "engine/core/world.h"

void CameraRatio::start() {
    eng::Camera* cam = eng::Camera::main();
    eng::Vec2 screen = eng::World::current().screen_size();
    if (!cam || !(screen.x > 0) || !(screen.y > 0)) return;
    float r = screen.y / screen.x;
    cam->aspect = r >= 0.5f ? 2.0f : screen.x / screen.y;
}
