#pragma once
// The one place where scene renderers meet the drawing device.
#include <string>
#include <string_view>

#include "engine/core/renderer2d.h"
#include "engine/core/sprite_renderer.h"

namespace eng {

// Draws a sprite by name at four screen corners (bottom-left, bottom-right, top-right, top-left).
// id/device cache the looked-up sprite between frames.
void draw_sprite_quad(DrawContext& ctx, const std::string& name, uint32_t& id, const void*& device,
                      const Vec2 corners[4], Color tint, const SpriteFill& fill);
// The same, drawing only a convex part of the sprite: count points (u right, v up, 0..1) in order.
void draw_sprite_region(DrawContext& ctx, const std::string& name, uint32_t& id,
                        const void*& device, const Vec2 corners[4], Color tint, const Vec2* region,
                        int count);
void draw_solid_quad(DrawContext& ctx, const Vec2 corners[4], Color color);

struct TextLook {
    float size_px = 24;
    Color color = Color::white();
    bool bold = false;
    int align = 0;     // -1 left, 0 centre, 1 right (about anchor.x)
    bool rich = true;  // colour, bold and size tags; false for text from outside
    float tag_scale = 1;  // <size=NN> is NN * tag_scale pixels (the canvas scale)
};
// anchor: the text block's top edge at anchor.y, aligned about anchor.x (screen pixels).
void draw_text(DrawContext& ctx, std::string_view utf8, Vec2 anchor, const TextLook& look);
Vec2 measure_text(DrawContext& ctx, std::string_view utf8, const TextLook& look);
// Limits drawing to a screen rectangle (top-left corner, y down); null lifts the limit.
void set_clip(DrawContext& ctx, const Rect* screen);

}  // namespace eng
