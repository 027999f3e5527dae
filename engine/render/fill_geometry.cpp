#include "engine/render/fill_geometry.h"

#include <cmath>

namespace eng::gfx {
namespace {

int rect_triangles(float u0, float v0, float u1, float v1, LocalPoint* out) {
    const LocalPoint a{u0, v0}, b{u1, v0}, c{u1, v1}, d{u0, v1};
    out[0] = a; out[1] = b; out[2] = c;
    out[3] = a; out[4] = c; out[5] = d;
    return 6;
}

// Where the ray from the centre at `angle` (radians, counter-clockwise from +u) leaves the square.
LocalPoint edge_point(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float k = 0.5f / std::fmax(std::fabs(c), std::fabs(s));
    return {0.5f + c * k, 0.5f + s * k};
}

}  // namespace

int fill_triangles(const Fill& fill, LocalPoint (&out)[kMaxFillVertices]) {
    float amount = fill.amount;
    if (!(amount > 0)) return 0;  // also refuses NaN
    if (fill.method == FillMethod::None || amount >= 1) return rect_triangles(0, 0, 1, 1, out);

    switch (fill.method) {
        case FillMethod::Horizontal:
            return fill.origin == 1 ? rect_triangles(1 - amount, 0, 1, 1, out)
                                    : rect_triangles(0, 0, amount, 1, out);
        case FillMethod::Vertical:
            return fill.origin == 1 ? rect_triangles(0, 1 - amount, 1, 1, out)
                                    : rect_triangles(0, 0, 1, amount, out);
        case FillMethod::Radial360: break;
        case FillMethod::None: break;
    }

    // Pie from the middle of the origin side: a fan from the centre through every square corner
    // the sweep passes, so the edge is exact rather than a polygon approximation.
    constexpr float kQuarter = kPi * 0.5f;
    constexpr float kStarts[4] = {-kQuarter, 0, kQuarter, kPi};  // bottom, right, top, left
    const int origin = (fill.origin >= 0 && fill.origin < 4) ? fill.origin : 0;
    const float start = kStarts[origin];
    const float dir = fill.clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;
    constexpr float kEps = 1e-5f;

    LocalPoint rim[6];
    int n = 0;
    rim[n++] = edge_point(start);
    // Corners sit at 45 degrees + k * 90 degrees; walk them in the sweep's direction.
    float offset = (start - kQuarter * 0.5f) / kQuarter;
    int k = dir > 0 ? int(std::floor(offset + kEps)) + 1 : int(std::ceil(offset - kEps)) - 1;
    for (;;) {
        float corner = kQuarter * 0.5f + float(k) * kQuarter;
        float travelled = (corner - start) * dir;
        if (travelled >= sweep - kEps || n >= 5) break;
        rim[n++] = edge_point(corner);
        k += dir > 0 ? 1 : -1;
    }
    rim[n++] = edge_point(start + dir * sweep);

    const LocalPoint centre{0.5f, 0.5f};
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        out[count++] = centre;
        out[count++] = rim[i];
        out[count++] = rim[i + 1];
    }
    return count;
}

}  // namespace eng::gfx
