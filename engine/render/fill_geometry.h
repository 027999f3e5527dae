#pragma once
// Image fill amounts (ammunition bars, cooldown wipes) as triangles in the sprite's unit square.
#include "engine/base/math.h"

namespace eng::gfx {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct Fill {
    FillMethod method = FillMethod::None;
    float amount = 1;  // 0..1 of the sprite shown
    // Side the fill grows from. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left. Other values act as 0.
    int origin = 0;
    bool clockwise = true;  // Radial360 only, as seen with the sprite unmirrored
};

// A point in the sprite's unit square: u to the right, v up, both 0..1.
struct LocalPoint {
    float u = 0, v = 0;
};

// A convex part of the sprite (a fracture fragment): its corners in the unit square, in order
// around it.
constexpr int kMaxRegionPoints = 8;
struct Region {
    LocalPoint p[kMaxRegionPoints];
    int count = 0;
};

// Enough for the largest pie: centre fan over start, four corners and end.
constexpr int kMaxFillVertices = 15;

// Writes the shown part of the sprite as a triangle list (3 points each) into out and returns the
// number of points: 0 when nothing shows, 6 for the whole square.
int fill_triangles(const Fill& fill, LocalPoint (&out)[kMaxFillVertices]);

}  // namespace eng::gfx
