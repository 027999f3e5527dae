/*
 * Works out where a sprite's picture lies in the world and hands it to the device as a quad or as
 * a convex piece. world_corners() is the base: draw(), world_bounds() and world_point() start from
 * its four corners, so pivot, flips, scale and turns are resolved in one place. A region set by
 * set_region() replaces the whole quad in both the bounds and the drawing. Without a region,
 * drawn_fill() picks the wipe that goes with the quad.
 */
#include "engine/core/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/draw_bridge.h"
#include "engine/core/game_object.h"

namespace eng {

void SpriteRenderer::world_corners(Vec2 out[4]) const {
    const Transform& t = transform();
    // With size.x 2 and pivot.x 0.25 the picture spans -0.5 to 1.5; flipped it spans 0.5 to -1.5,
    // mirrored about the pivot and not about its middle.
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    if (flip_x) x0 = -x0, x1 = -x1;  // texture's left edge on the right
    if (flip_y) y0 = -y0, y1 = -y1;
    // The 3D basis projected on the screen plane: a half turn about y mirrors, a spin squashes.
    Vec3 p = t.position();
    Quat q = t.rotation();
    Vec3 s = t.lossy_scale();
    Vec3 ax = q.rotate({s.x, 0, 0}), ay = q.rotate({0, s.y, 0});
    // The turn mixes axes that already carry the scale, so an uneven scale stretches the turned
    // picture along the object's axes and can skew it.
    if (local_angle != 0) {
        float c = std::cos(local_angle * kDeg2Rad), sn = std::sin(local_angle * kDeg2Rad);
        Vec3 rx = ax * c + ay * sn, ry = ay * c - ax * sn;
        ax = rx;
        ay = ry;
    }
    auto corner = [&](float x, float y) {
        return Vec2{p.x + ax.x * x + ay.x * y, p.y + ax.y * x + ay.y * y};
    };
    out[0] = corner(x0, y0);
    out[1] = corner(x1, y0);
    out[2] = corner(x1, y1);
    out[3] = corner(x0, y1);
}

namespace {
Vec2 on_quad(const Vec2 c[4], Vec2 uv) {
    // The corners form a parallelogram: the picture maps onto it affinely.
    return c[0] + (c[1] - c[0]) * uv.x + (c[3] - c[0]) * uv.y;
}
}  // namespace

Vec2 SpriteRenderer::world_point(Vec2 uv) const {
    Vec2 c[4];
    world_corners(c);
    return on_quad(c, uv);
}

void SpriteRenderer::set_region(const Vec2* points, int count) {
    region_count_ = count < 3 ? 0 : std::min(count, kMaxRegionPoints);
    for (int i = 0; i < region_count_; ++i) region_[size_t(i)] = points[i];
}

bool SpriteRenderer::world_bounds(Rect& out) const {
    // An invisible sprite has no bounds: out is left untouched.
    if (sprite_.empty() || color.a <= 0) return false;
    Vec2 c[kMaxRegionPoints];
    world_corners(c);
    int n = 4;
    if (region_count_ > 0) {
        // Copied because the loop writes the region's points over c while still reading the quad.
        Vec2 quad[4] = {c[0], c[1], c[2], c[3]};
        n = region_count_;
        for (int i = 0; i < n; ++i) c[i] = on_quad(quad, region_[size_t(i)]);
    }
    float minx = c[0].x, maxx = c[0].x, miny = c[0].y, maxy = c[0].y;
    for (int i = 1; i < n; ++i) {
        minx = std::min(minx, c[i].x);
        maxx = std::max(maxx, c[i].x);
        miny = std::min(miny, c[i].y);
        maxy = std::max(maxy, c[i].y);
    }
    out = {minx, miny, maxx - minx, maxy - miny};
    return true;
}

float SpriteRenderer::get_float(std::string_view name, float def) const {
    for (auto& [k, v] : floats_)
        if (k == name) return v;
    return def;
}

void SpriteRenderer::set_float(std::string_view name, float value) {
    for (auto& [k, v] : floats_)
        if (k == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

SpriteFill SpriteRenderer::drawn_fill() const {
    if (radial_mask.empty()) return {fill_method, fill_amount, fill_origin, fill_clockwise};
    // A mask value of 0.25 gives a fill amount of 0.75; a name never set removes nothing.
    float removed = get_float(radial_mask, 0);
    removed = removed > 0 ? (removed < 1 ? removed : 1) : 0;  // NaN -> nothing removed
    // What stays runs from the top the other way round, so the removed wedge grows clockwise.
    return {FillMethod::Radial360, 1 - removed, 2, false};
}

void SpriteRenderer::draw(DrawContext& ctx) {
    if (!ctx.device || sprite_.empty()) return;
    Vec2 c[4];
    world_corners(c);
    for (auto& p : c) p = ctx.to_screen(p);
    // The region path takes no fill, so a wipe shows only on the whole picture.
    if (region_count_ > 0) {
        draw_sprite_region(ctx, sprite_, sprite_id_, sprite_device_, c, color, region_.data(),
                           region_count_);
        return;
    }
    draw_sprite_quad(ctx, sprite_, sprite_id_, sprite_device_, c, color, drawn_fill());
}

}  // namespace eng
