/*
 * Turns images and labels into draw calls inside a rectangle given in screen pixels, with y
 * running down. Both draw methods leave early when nothing would show, then work out a position
 * from the rectangle and the component's fields. A sprite's partial fill is passed on to the
 * sprite drawing, while a solid panel is cut down here.
 */
#include "engine/core/ui/graphics.h"

#include "engine/core/draw_bridge.h"

namespace eng {

namespace {
// Corners in the bridge's order: bottom-left, bottom-right, top-right, top-left (y down).
void corners_of(const Rect& r, Vec2 out[4]) {
    out[0] = {r.x, r.y + r.h};
    out[1] = {r.x + r.w, r.y + r.h};
    out[2] = {r.x + r.w, r.y};
    out[3] = {r.x, r.y};
}
}  // namespace

void Image::ui_draw(DrawContext& ctx, const Rect& screen, float scale) {
    Color c = drawn_color();
    if (c.a <= 0 || screen.w <= 0 || screen.h <= 0) return;
    float amount = clamp01(fill_amount);
    if (fill_method != FillMethod::None && amount <= 0) return;
    Vec2 q[4];
    if (!sprite_.empty()) {
        corners_of(screen, q);
        SpriteFill fill{fill_method, amount, fill_origin, fill_clockwise};
        draw_sprite_quad(ctx, sprite_, sprite_id_, sprite_device_, q, c, fill);
        return;
    }
    // A solid panel: a bar's fill is the rectangle cut down from its origin side.
    Rect r = screen;
    // A fill method other than Horizontal or Vertical leaves the panel whole. With x 100, width
    // 200 and amount 0.25, w is 50; origin 1 moves x to 250, so the right edge stays at 300.
    if (fill_method == FillMethod::Horizontal) {
        float w = r.w * amount;
        if (fill_origin == 1) r.x += r.w - w;
        r.w = w;
    } else if (fill_method == FillMethod::Vertical) {
        float h = r.h * amount;
        if (fill_origin != 1) r.y += r.h - h;  // grows up from the bottom edge
        r.h = h;
    }
    corners_of(r, q);
    draw_solid_quad(ctx, q, c);
}

void Text::ui_draw(DrawContext& ctx, const Rect& screen, float scale) {
    if (text_.empty() || color.a <= 0) return;
    TextLook look;
    look.size_px = font_size * scale;
    look.color = color;
    look.bold = bold;
    look.rich = rich;
    look.tag_scale = scale;
    Vec2 at{screen.x + screen.w * 0.5f, screen.y};
    switch (h_align) {
        case HAlign::Left:
            look.align = -1;
            at.x = screen.x;
            break;
        case HAlign::Right:
            look.align = 1;
            at.x = screen.x + screen.w;
            break;
        case HAlign::Center: look.align = 0; break;
    }
    if (v_align != VAlign::Top) {
        // Measuring is repeated only after set_text changed the text, or when the device, pixel
        // size, bold or rich differ from the last time. Top-aligned labels never get here, as they
        // need no height.
        if (!measured_valid_ || measured_device_ != ctx.device || measured_px_ != look.size_px ||
            measured_bold_ != bold || measured_rich_ != rich) {
            measured_ = measure_text(ctx, text_, look);
            measured_valid_ = true;
            measured_device_ = ctx.device;
            measured_px_ = look.size_px;
            measured_bold_ = bold;
            measured_rich_ = rich;
        }
        // Negative when the text is taller than the rectangle: 60 px of text in 40 px gives -20,
        // so Middle starts 10 px above the top edge and spills equally at both ends.
        float free = screen.h - measured_.y;
        at.y += v_align == VAlign::Middle ? free * 0.5f : free;
    }
    draw_text(ctx, text_, at, look);
}

}  // namespace eng
