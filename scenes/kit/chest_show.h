#pragma once
// Draws a reward chest's wobble and its text's jump, which the canvas cannot show: it lays out
// from UiRects only and ignores a transform's rotation, position and scale. Sits on the chest
// panel's object, drawn over the panel's canvas. The chest image itself is kept transparent (the
// panel still sets its sprite); this draws that sprite turned by the chest's rotation, and gives
// the reward text the rise and growth its transform was tweened by.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/renderer2d.h"
#include "engine/core/sprite_renderer.h"

namespace eng {
class Image;
class Text;
class UiRect;
}  // namespace eng

class ChestShow : public eng::Renderer2D {
public:
    ChestShow() { screen_space = true; }

    // One world unit of a tweened move, in reference pixels (the camera shows 40 units of 720).
    static constexpr float kPixelsPerUnit = 18;

    eng::Ref<eng::Image> chest;
    eng::Ref<eng::Text> text;

    // The text's place and size as built, before any tween, and both rectangles.
    void take_text_base();

    bool world_bounds(eng::Rect&) const override { return false; }
    void draw(eng::DrawContext& ctx) override;
    void update() override;

private:
    eng::Ref<eng::UiRect> chest_rect_, text_rect_;
    eng::Vec2 text_position_{};
    float text_font_ = 0;
    bool has_base_ = false;
    uint32_t sprite_id_ = 0;
    const void* sprite_device_ = nullptr;
    std::string drawn_name_;
};
