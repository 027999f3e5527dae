/*
 * Stores world-space points and draws each neighbouring pair as its own flat quad. With fewer than
 * two points, or a width not above zero, there are no bounds and nothing is drawn.
 */
#include "engine/core/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/draw_bridge.h"

namespace eng {

void LineRenderer::set_point_count(int n) { points_.resize(size_t(std::max(n, 0))); }

void LineRenderer::set_point(int index, Vec2 world) {
    if (index >= 0 && index < int(points_.size())) points_[size_t(index)] = world;
}

Vec2 LineRenderer::point(int index) const {
    return index >= 0 && index < int(points_.size()) ? points_[size_t(index)] : Vec2{};
}

void LineRenderer::set_points(std::span<const Vec2> world_points) {
    points_.assign(world_points.begin(), world_points.end());
}

bool LineRenderer::world_bounds(Rect& out) const {
    // Written as !(width > 0) so that NaN is refused too.
    if (points_.size() < 2 || !(width > 0)) return false;
    float minx = points_[0].x, maxx = minx, miny = points_[0].y, maxy = miny;
    for (const Vec2& p : points_) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    // Half the width on each side covers the quads at any angle: x from 0 to 4 with width 2 gives
    // a left edge of -1 and a width of 6.
    float h = width * 0.5f;
    out = {minx - h, miny - h, maxx - minx + width, maxy - miny + width};
    return true;
}

void LineRenderer::draw(DrawContext& ctx) {
    if (!ctx.device || points_.size() < 2 || !(width > 0)) return;
    const float h = width * 0.5f;
    // The number of segments. Three points give 2, and the segments take their colours at 0.25 and
    // 0.75.
    const float last = float(points_.size() - 1);
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        Vec2 a = points_[i], b = points_[i + 1];
        Vec2 n = (b - a).normalized();
        if (n.sqr_length() == 0) continue;  // two equal points draw nothing
        // The direction turned a quarter turn and scaled to half the width: (1, 0) gives (0, h).
        Vec2 side{-n.y * h, n.x * h};
        Vec2 q[4] = {ctx.to_screen(a - side), ctx.to_screen(b - side), ctx.to_screen(b + side),
                     ctx.to_screen(a + side)};
        // One colour per segment: the gradient's value at the segment's middle.
        Color c = Color::lerp(start_color, end_color, (float(i) + 0.5f) / last);
        draw_solid_quad(ctx, q, c);
    }
}

}  // namespace eng
