#pragma once
// Orthographic camera. The main camera is the enabled one tagged "MainCamera" (or the first).
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

class Camera : public Component {
public:
    float orthographic_size = 5;  // half the view height, world units
    float aspect = 0;             // width / height; 0 follows the screen
    Color background{0.45f, 0.7f, 0.95f, 1};

    float effective_aspect() const;
    Rect view_rect() const;
    Vec2 screen_to_world(Vec2 px) const;  // screen pixels, origin top-left
    Vec2 world_to_screen(Vec2 world) const;
    Vec2 screen_size() const;

    static Camera* main();

    void on_enable() override;
    void on_disable() override;
    ~Camera() override;

private:
    bool registered_ = false;
};

}  // namespace eng
