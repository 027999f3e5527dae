// Box queries, bounds and shape building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"

namespace eng::phys {
namespace {

ColliderId place(World& w, ShapeDef shape, Vec2 pos, float angle = 0, Vec2 scale = {1, 1}) {
    ColliderDef cd;
    cd.shape = std::move(shape);
    ColliderId id = w.create_collider(cd);
    w.set_collider_pose(id, pos, angle, scale);
    return id;
}

ShapeDef box(float w, float h, float angle = 0) {
    ShapeDef s;
    s.kind = ShapeKind::Box;
    s.size = {w, h};
    s.angle_deg = angle;
    return s;
}

ShapeDef circle(float r) {
    ShapeDef s;
    s.kind = ShapeKind::Circle;
    s.radius = r;
    return s;
}

ShapeDef polygon(std::vector<Vec2> pts) {
    ShapeDef s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(pts);
    return s;
}

bool hit(World& w, ColliderId id, Vec2 center, Vec2 size = {0.02f, 0.02f}, float angle = 0) {
    for (ColliderId c : w.query_box(center, size, angle))
        if (c == id) return true;
    return false;
}

// Each probe lies inside the shape's bounds (and so its fat tree bounds) but outside or inside
// the outline itself.
TEST(PhysicsQuery, BoxQueryIsExactOnTheOutline) {
    World w({0, 0});
    ColliderId diamond = place(w, box(1, 1), {0, 0}, 45);          // corners at 0.707 on the axes
    ColliderId round = place(w, circle(0.5f), {10, 0});
    ColliderId tri = place(w, polygon({{0, 0}, {2, 0}, {0, 2}}), {20, 0});
    ColliderId inner = place(w, box(2, 1, 90), {30, 0});           // turned by its own angle

    EXPECT_FALSE(hit(w, diamond, {0.6f, 0.6f}));
    EXPECT_TRUE(hit(w, diamond, {0.3f, 0.3f}));
    EXPECT_FALSE(hit(w, round, {10.45f, 0.45f}));
    EXPECT_TRUE(hit(w, round, {10.3f, 0.3f}));
    EXPECT_FALSE(hit(w, tri, {21.5f, 1.5f}));
    EXPECT_TRUE(hit(w, tri, {20.5f, 0.5f}));
    EXPECT_FALSE(hit(w, inner, {30.8f, 0}));
    EXPECT_TRUE(hit(w, inner, {30, 0.8f}));
    // A turned query box: a thin bar along the diamond's edge, just clear of it, then across it.
    EXPECT_FALSE(hit(w, diamond, {0.4f, 0.4f}, {2, 0.02f}, -45));
    EXPECT_TRUE(hit(w, diamond, {0.4f, 0.4f}, {2, 0.02f}, 45));
}

TEST(PhysicsQuery, ResultsComeInColliderIndexOrder) {
    World w({0, 0});
    std::vector<ColliderId> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(place(w, box(1, 1), {float(5 - i) * 0.1f, 0}));
    w.destroy_collider(ids[1]);
    w.destroy_collider(ids[4]);
    ColliderId late = place(w, circle(0.5f), {3, 0});  // takes a freed slot, comes in far away
    w.set_collider_pose(late, {0.2f, 0}, 0, {1, 1});
    std::vector<ColliderId> got = w.query_box({0.25f, 0}, {0.2f, 0.2f}, 0);
    ASSERT_EQ(got.size(), 5u);
    for (size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1].index, got[i].index);
    EXPECT_TRUE(std::find(got.begin(), got.end(), late) != got.end());
    EXPECT_TRUE(w.query_box({50, 50}, {1, 1}, 0).empty());
}

TEST(PhysicsQuery, BodyCollidersFollowTeleportsAtOnce) {
    World w({0, 0});
    BodyId b = w.create_body({});
    ColliderDef cd;
    cd.shape = box(1, 1);
    cd.shape.offset = {2, 0};
    cd.body = b;
    ColliderId c = w.create_collider(cd);
    EXPECT_TRUE(hit(w, c, {2, 0}));
    w.set_transform(b, {10, 0}, 90);  // the offset turns with the body
    EXPECT_TRUE(hit(w, c, {10, 2}));
    EXPECT_FALSE(hit(w, c, {12, 0}));
}

TEST(PhysicsQuery, BoundsAreTheWorldBoxOfTheShape) {
    World w({0, 0});
    BodyDef bd;
    bd.position = {3, 4};
    bd.angle_deg = 90;
    BodyId b = w.create_body(bd);
    ColliderDef cd;
    cd.shape = box(2, 1);
    cd.body = b;
    ColliderId c = w.create_collider(cd);
    Rect r = w.collider_bounds(c);
    EXPECT_NEAR(r.x, 2.5f, 1e-5f);
    EXPECT_NEAR(r.y, 3.0f, 1e-5f);
    EXPECT_NEAR(r.w, 1.0f, 1e-5f);
    EXPECT_NEAR(r.h, 2.0f, 1e-5f);

    // Scale stretches shape and offset; a mirror flips the offset.
    ShapeDef s = circle(0.5f);
    s.offset = {1, 0};
    ColliderId m = place(w, s, {0, 0}, 0, {-2, 1});
    r = w.collider_bounds(m);
    EXPECT_NEAR(r.center().x, -2.0f, 1e-5f);
    EXPECT_NEAR(r.w, 2.0f, 1e-5f);
}

TEST(PhysicsQuery, ShapesThatCannotBeBuiltAreRefused) {
    World w({0, 0});
    log::Capture capture;
    ShapeDef nan_box = box(NAN, 1);
    ShapeDef bad[] = {box(-1, 1), circle(-0.5f), polygon({{0, 0}, {1, 0}}), nan_box};
    for (const ShapeDef& s : bad) {
        ColliderDef cd;
        cd.shape = s;
        EXPECT_TRUE(w.create_collider(cd).is_null());
    }
    EXPECT_TRUE(capture.contains(log::Level::Warning, "shape"));
}

// Degenerate and oversized outlines still make usable shapes: a polygon of many corners is
// reduced to 8, and a collider scaled to nothing (a pop-in tween) keeps working.
TEST(PhysicsQuery, DegenerateAndLargePolygonsAreHandled) {
    World w({0, 0});
    std::vector<Vec2> ring;
    for (int i = 0; i < 32; ++i) {
        float a = float(i) / 32 * 2 * kPi;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    ring.push_back({0.1f, 0.1f});  // inside: not a corner
    ColliderId big = place(w, polygon(ring), {0, 0});
    ASSERT_FALSE(big.is_null());
    EXPECT_TRUE(hit(w, big, {0, 0}));
    EXPECT_TRUE(hit(w, big, {0.7f, 0}));
    EXPECT_FALSE(hit(w, big, {1.05f, 0}));

    ColliderDef solid;
    solid.shape = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    solid.is_trigger = false;
    solid.body = w.create_body({});
    ColliderId s = w.create_collider(solid);
    ASSERT_FALSE(s.is_null());
    w.set_collider_pose(s, {}, 0, {0, 0});
    ColliderId collinear = place(w, polygon({{0, 0}, {1, 0}, {2, 0}}), {0, 0});
    ASSERT_FALSE(collinear.is_null());
    for (int i = 0; i < 3; ++i) w.step(0.02f);
    EXPECT_TRUE(hit(w, collinear, {1, 0}));
    w.set_collider_pose(s, {}, 0, {1, 1});
    w.step(0.02f);
    EXPECT_TRUE(hit(w, s, {0.5f, 0.5f}));
}

}  // namespace
}  // namespace eng::phys
