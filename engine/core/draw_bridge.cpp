/*
 * Converts what scene renderers hold (sprite names, corner arrays, text looks) into gfx types and
 * hands them to the device in the DrawContext. Without a device the draw and clip calls do nothing
 * and measure_text returns a zero size. The two sprite functions share look_up, which keeps its
 * result in id and device variables owned by the caller, so these must persist between frames to
 * spare the lookup by name.
 */
#include "engine/core/draw_bridge.h"

#include "engine/render/render_device.h"

namespace eng {

// draw_sprite_region checks its count against the gfx limit alone, so the two constants must agree
// or regions the renderer allows would be dropped.
static_assert(SpriteRenderer::kMaxRegionPoints == gfx::kMaxRegionPoints);

namespace {
gfx::FillMethod to_gfx(FillMethod m) {
    switch (m) {
        case FillMethod::None: return gfx::FillMethod::None;
        case FillMethod::Horizontal: return gfx::FillMethod::Horizontal;
        case FillMethod::Vertical: return gfx::FillMethod::Vertical;
        case FillMethod::Radial360: return gfx::FillMethod::Radial360;
    }
    return gfx::FillMethod::None;
}
gfx::Quad to_quad(const Vec2 c[4]) { return gfx::Quad{{c[0], c[1], c[2], c[3]}}; }
gfx::TextStyle to_style(const TextLook& look) {
    gfx::TextStyle s;
    s.size_px = look.size_px;
    s.color = look.color;
    s.bold = look.bold;
    s.align = look.align;
    s.rich = look.rich;
    s.tag_scale = look.tag_scale;
    return s;
}
// The cached id is the sprite index plus one: index 4 is stored as 5 and returned as 4. A changed
// device pointer forces a new lookup, because an index is only used with the device that gave it.
gfx::SpriteId look_up(DrawContext& ctx, const std::string& name, uint32_t& id,
                      const void*& device) {
    if (device != ctx.device || id == 0) {
        id = ctx.device->sprite(name).index + 1;  // 0 means "not looked up yet"
        device = ctx.device;
    }
    return gfx::SpriteId{id - 1};
}
}  // namespace

void draw_sprite_quad(DrawContext& ctx, const std::string& name, uint32_t& id, const void*& device,
                      const Vec2 corners[4], Color tint, const SpriteFill& fill) {
    if (!ctx.device) return;
    gfx::Fill f{to_gfx(fill.method), fill.amount, fill.origin, fill.clockwise};
    ctx.device->draw_sprite(look_up(ctx, name, id, device), to_quad(corners), tint, f);
}

void draw_sprite_region(DrawContext& ctx, const std::string& name, uint32_t& id,
                        const void*& device, const Vec2 corners[4], Color tint, const Vec2* region,
                        int count) {
    // Fewer than three points enclose no area; more than the limit would write past the region's
    // array.
    if (!ctx.device || count < 3 || count > gfx::kMaxRegionPoints) return;
    gfx::Region r;
    r.count = count;
    for (int i = 0; i < count; ++i) r.p[i] = {region[i].x, region[i].y};
    ctx.device->draw_sprite_region(look_up(ctx, name, id, device), to_quad(corners), tint, r);
}

void draw_solid_quad(DrawContext& ctx, const Vec2 corners[4], Color color) {
    if (ctx.device) ctx.device->draw_quad(to_quad(corners), color);
}

void draw_text(DrawContext& ctx, std::string_view utf8, Vec2 anchor, const TextLook& look) {
    if (ctx.device) ctx.device->draw_text(utf8, anchor, to_style(look));
}

Vec2 measure_text(DrawContext& ctx, std::string_view utf8, const TextLook& look) {
    return ctx.device ? ctx.device->measure_text(utf8, to_style(look)) : Vec2{};
}

void set_clip(DrawContext& ctx, const Rect* screen) {
    if (ctx.device) ctx.device->set_clip(screen);
}

}  // namespace eng
