#pragma once
// A strip of flat quads through world points (a laser beam, a tracer), with a colour that runs
// from start_color at the first point to end_color at the last.
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/renderer2d.h"

namespace eng {

class LineRenderer : public Renderer2D {
public:
    float width = 0.1f;  // world units
    Color start_color = Color::white();
    Color end_color = Color::white();

    // Resizing allocates only when the count grows past what was held before.
    void set_point_count(int n);
    int point_count() const { return int(points_.size()); }
    // Out-of-range indices are ignored / read as the origin.
    void set_point(int index, Vec2 world);
    Vec2 point(int index) const;
    void set_points(std::span<const Vec2> world_points);

    bool world_bounds(Rect& out) const override;
    void draw(DrawContext& ctx) override;

private:
    std::vector<Vec2> points_;
};

}  // namespace eng
