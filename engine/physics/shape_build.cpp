#include "engine/physics/shape_build.h"

#include <algorithm>
#include <cmath>

namespace eng::phys::detail {

namespace {

bool finite(float v) { return std::isfinite(v); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// Fills the polygon from a counter-clockwise hull of 1..8 points. Done by hand rather than with
// b2PolygonShape::Set, which asserts (and aborts in Debian's build) on degenerate input.
void fill_polygon(const std::vector<b2Vec2>& hull, BuiltShape& out) {
    b2PolygonShape& poly = out.polygon;
    int32 n = int32(hull.size());
    poly.m_count = n;
    poly.m_radius = 0;
    for (int32 i = 0; i < n; ++i) poly.m_vertices[i] = hull[size_t(i)];
    float area2 = 0;
    b2Vec2 weighted(0, 0), mean(0, 0);
    for (int32 i = 0; i < n; ++i) {
        b2Vec2 a = poly.m_vertices[i], b = poly.m_vertices[(i + 1) % n];
        float c = b2Cross(a, b);
        area2 += c;
        weighted += c * (a + b);
        mean += a;
    }
    mean *= 1.0f / float(n);
    float area = 0.5f * area2;
    poly.m_centroid = area > b2_epsilon ? (1.0f / (3.0f * area2)) * weighted : mean;
    for (int32 i = 0; i < n; ++i) {
        b2Vec2 edge = poly.m_vertices[(i + 1) % n] - poly.m_vertices[i];
        b2Vec2 normal = b2Cross(edge, 1.0f);
        poly.m_normals[i] = normal.Normalize() > b2_epsilon ? normal : b2Vec2(0, 1);
    }
    out.is_circle = false;
    out.solid_ok = n >= 3 && area > b2_epsilon;
}

}  // namespace

void convex_hull(std::vector<b2Vec2>& pts) {
    // Weld near-duplicates the way Box2D does, so no edge is too short for its solver.
    constexpr float kWeld = 0.5f * b2_linearSlop;
    size_t kept = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool unique = true;
        for (size_t j = 0; j < kept && unique; ++j)
            unique = b2DistanceSquared(pts[i], pts[j]) >= kWeld * kWeld;
        if (unique) pts[kept++] = pts[i];
    }
    pts.resize(kept);
    if (pts.size() < 3) return;

    // Monotone chain. The sorted points move to the tail of `pts` and the hull grows at its
    // front; the hull under construction holds fewer than 2n points, so it never reaches them.
    std::sort(pts.begin(), pts.end(), [](b2Vec2 a, b2Vec2 b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    size_t n = pts.size();
    pts.resize(3 * n);
    std::copy(pts.begin(), pts.begin() + long(n), pts.begin() + long(2 * n));
    const b2Vec2* src = pts.data() + 2 * n;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        while (k >= 2 && cross(pts[k - 2], pts[k - 1], src[i]) <= 0) --k;
        pts[k++] = src[i];
    }
    for (size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(pts[k - 2], pts[k - 1], src[i]) <= 0) --k;
        pts[k++] = src[i];
    }
    pts.resize(k > 1 ? k - 1 : k);  // the last point repeats the first

    while (pts.size() > size_t(b2_maxPolygonVertices)) {
        size_t m = pts.size(), best = 0;
        float best_area = INFINITY;
        for (size_t i = 0; i < m; ++i) {
            float a = std::fabs(cross(pts[(i + m - 1) % m], pts[i], pts[(i + 1) % m]));
            if (a < best_area) {
                best_area = a;
                best = i;
            }
        }
        pts.erase(pts.begin() + long(best));
    }
}

bool build_shape(const ShapeDef& def, Vec2 scale, BuiltShape& out, std::vector<b2Vec2>& pts) {
    if (!finite(scale) || !finite(def.offset) || !finite(def.angle_deg)) return false;
    if (def.kind == ShapeKind::Circle) {
        if (!finite(def.radius) || def.radius < 0) return false;
        float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
        out.circle.m_p.Set(def.offset.x * scale.x, def.offset.y * scale.y);
        out.circle.m_radius = def.radius * s;
        out.is_circle = true;
        out.solid_ok = out.circle.m_radius > 0.5f * b2_linearSlop;
        return true;
    }

    pts.clear();
    if (def.kind == ShapeKind::Box) {
        if (!finite(def.size) || def.size.x < 0 || def.size.y < 0) return false;
        float hx = def.size.x * 0.5f, hy = def.size.y * 0.5f;
        pts.push_back({-hx, -hy});
        pts.push_back({hx, -hy});
        pts.push_back({hx, hy});
        pts.push_back({-hx, hy});
    } else {
        if (def.points.size() < 3) return false;
        for (Vec2 p : def.points) {
            if (!finite(p)) return false;
            pts.push_back({p.x, p.y});
        }
    }
    // Turn about the offset point, then scale the whole frame: a turned box under uneven scale
    // becomes the parallelogram the scaled sprite shows.
    b2Rot q(def.angle_deg * kDeg2Rad);
    b2Vec2 off(def.offset.x, def.offset.y);
    for (b2Vec2& p : pts) {
        b2Vec2 r = off + b2Mul(q, p);
        p.Set(r.x * scale.x, r.y * scale.y);
    }
    convex_hull(pts);
    fill_polygon(pts, out);
    return true;
}

}  // namespace eng::phys::detail
