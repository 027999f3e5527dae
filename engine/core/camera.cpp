/*
 * Converts between screen pixels and world units for an orthographic view, and registers cameras
 * and 2D renderers with the current world. Both conversions build on view_rect, which is centred
 * on the transform. Registration happens at the first enable and lasts until destruction, so
 * disabled ones stay registered.
 */
#include "engine/core/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/renderer2d.h"
#include "engine/core/world.h"

namespace eng {

Vec2 Camera::screen_size() const { return World::current().screen_size(); }

float Camera::effective_aspect() const {
    if (aspect > 0) return aspect;
    Vec2 s = screen_size();
    // Without a screen height there is no ratio to compute, so 16:9 stands in and avoids a
    // division by zero.
    return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

Rect Camera::view_rect() const {
    Vec2 c = transform().position().xy();
    float h = orthographic_size * 2, w = h * effective_aspect();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Vec2 Camera::screen_to_world(Vec2 px) const {
    Rect v = view_rect();
    Vec2 s = screen_size();
    // Pixel y grows downwards and world y upwards, hence the subtraction from the top edge. With a
    // 20 by 10 view centred on the origin and an 800 by 400 screen, pixel (600, 100) maps to (5,
    // 2.5).
    return {v.x + px.x / s.x * v.w, v.y + v.h - px.y / s.y * v.h};
}

Vec2 Camera::world_to_screen(Vec2 w) const {
    Rect v = view_rect();
    Vec2 s = screen_size();
    return {(w.x - v.x) / v.w * s.x, (v.y + v.h - w.y) / v.h * s.y};
}

Camera* Camera::main() { return World::current().main_camera(); }

void Camera::on_enable() {
    if (!registered_) {
        World::current().register_camera(this);
        registered_ = true;
    }
}
void Camera::on_disable() {}
Camera::~Camera() {
    // The world may already be gone at shutdown, so it is checked before being asked to drop the
    // camera.
    if (registered_ && World::has_current()) World::current().unregister_camera(this);
}

Renderer2D::~Renderer2D() {
    if (registered_ && World::has_current()) World::current().unregister_renderer(this);
}
void Renderer2D::on_enable() {
    if (!registered_) {
        World::current().register_renderer(this);
        registered_ = true;
    }
}
// Clears the visibility flag but keeps the registration, so enabling again does not add the
// renderer twice.
void Renderer2D::on_disable() { visible_ = false; }

}  // namespace eng
