#include "engine/core/sprite_fracture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace eng {

SpriteFracture::SpriteFracture(const SpriteFracture& o)
    : Component(o),
      columns(o.columns),
      rows(o.rows),
      jitter(o.jitter),
      fragment_mass(o.fragment_mass),
      gravity_scale(o.gravity_scale),
      max_spin(o.max_spin),
      fade_delay(o.fade_delay),
      fade_seconds(o.fade_seconds),
      fragment_layer(o.fragment_layer) {}

const std::vector<Ref<GameObject>>& SpriteFracture::shatter() {
    if (shattered_) return fragments_;
    shattered_ = true;
    SpriteRenderer* src = game_object().get_component<SpriteRenderer>();
    if (!src || src->sprite().empty()) return fragments_;

    const int cols = std::max(1, columns), rws = std::max(1, rows);
    // A quarter of a cell at most keeps every triangle the right way round with room to spare.
    const float j = std::clamp(jitter, 0.0f, 0.25f);
    Random& rng = cosmetic_random();

    // Grid corners in the picture's unit square. Inner corners move both ways, corners on the
    // outline only along it, so the fragments still make up the whole picture.
    std::vector<Vec2> grid(size_t((cols + 1) * (rws + 1)));
    auto corner = [&](int x, int y) -> Vec2& { return grid[size_t(y * (cols + 1) + x)]; };
    for (int y = 0; y <= rws; ++y) {
        for (int x = 0; x <= cols; ++x) {
            float u = float(x) / float(cols), v = float(y) / float(rws);
            if (x > 0 && x < cols) u += rng.range(-j, j) / float(cols);
            if (y > 0 && y < rws) v += rng.range(-j, j) / float(rws);
            corner(x, y) = {u, v};
        }
    }

    World& w = World::current();
    const Transform& st = transform();
    const Quat rot = st.rotation();
    const Vec3 scale = st.lossy_scale();
    const float z = st.position().z;
    Vec2 quad[4];
    src->world_corners(quad);
    // A point of the picture in the fragment's own frame (before its scale), as the renderer
    // places it: flips mirror the picture, local_angle turns it.
    const float flip_x = src->flip_x ? -1.0f : 1.0f, flip_y = src->flip_y ? -1.0f : 1.0f;
    const float ca = std::cos(src->local_angle * kDeg2Rad),
                sa = std::sin(src->local_angle * kDeg2Rad);
    auto local = [&](Vec2 uv, Vec2 centre) {
        Vec2 d{(uv.x - centre.x) * src->size.x * flip_x, (uv.y - centre.y) * src->size.y * flip_y};
        return Vec2{ca * d.x - sa * d.y, sa * d.x + ca * d.y};
    };

    const float delay = std::max(0.0f, fade_delay), fade = std::max(0.0f, fade_seconds);
    fragments_.reserve(size_t(2 * cols * rws));
    auto make_fragment = [&](Vec2 a, Vec2 b, Vec2 c) {
        const Vec2 tri[3] = {a, b, c};
        const Vec2 centre = (a + b + c) / 3.0f;
        GameObject& f = w.create("Fragment");
        // Woken once whole: the collider takes its layer and outline when it is made.
        f.set_active(false);
        f.set_layer(fragment_layer);
        Vec2 at = quad[0] + (quad[1] - quad[0]) * centre.x + (quad[3] - quad[0]) * centre.y;
        f.transform().set_position(Vec3{at.x, at.y, z});
        f.transform().set_rotation(rot);
        f.transform().set_local_scale(scale);

        // The same picture, pinned at the fragment's centre, showing only its triangle.
        auto& r = f.add_component<SpriteRenderer>(*src);
        r.pivot = centre;
        r.set_region(tri, 3);
        r.set_enabled(true);

        auto& rb = f.add_component<Rigidbody2D>();
        rb.set_mass(fragment_mass);
        rb.set_gravity_scale(gravity_scale);
        f.add_component<PolygonCollider2D>().set_points(
            {local(a, centre), local(b, centre), local(c, centre)});
        f.set_active(true);
        rb.set_angular_velocity(rng.range(-max_spin, max_spin));

        tween_alpha(r, 0, fade).delay(delay).ease(Ease::Linear);
        w.destroy(f, delay + fade);
        fragments_.push_back(&f);
    };
    for (int y = 0; y < rws; ++y) {
        for (int x = 0; x < cols; ++x) {
            Vec2 p00 = corner(x, y), p10 = corner(x + 1, y), p11 = corner(x + 1, y + 1),
                 p01 = corner(x, y + 1);
            if (rng.chance(0.5f)) {  // either diagonal, so the cracks do not all run one way
                make_fragment(p00, p10, p11);
                make_fragment(p00, p11, p01);
            } else {
                make_fragment(p00, p10, p01);
                make_fragment(p10, p11, p01);
            }
        }
    }
    src->set_enabled(false);
    return fragments_;
}

}  // namespace eng
