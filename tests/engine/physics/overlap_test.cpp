// Trigger-enter: which pairs begin to overlap each step, across body kinds and through the
// changes the engine makes between steps.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/physics/physics_world.h"

namespace eng::phys {
namespace {

// None means a collider that belongs to no body, a case BodyType has no value for.
enum class Kind { Dynamic, Kinematic, Static, None };
const char* name(Kind k) {
    switch (k) {
        case Kind::Dynamic: return "dynamic";
        case Kind::Kinematic: return "kinematic";
        case Kind::Static: return "static";
        case Kind::None: return "no body";
    }
    return "?";
}

// The body id stays null for Kind::None, and move() relies on that to choose how to place the
// thing.
struct Thing {
    BodyId body;
    ColliderId col;
};

ShapeDef box(float w, float h) {
    ShapeDef s;
    s.kind = ShapeKind::Box;
    s.size = {w, h};
    return s;
}

// With a body, the position goes into the body and the collider follows it. Without one, the
// collider is created first and then placed by its own pose, so no step may run between the two
// calls.
Thing make(World& w, Kind kind, bool trigger, Vec2 pos, ShapeDef shape = box(1, 1)) {
    Thing t;
    if (kind != Kind::None) {
        BodyDef bd;
        bd.type = kind == Kind::Dynamic     ? BodyType::Dynamic
                  : kind == Kind::Kinematic ? BodyType::Kinematic
                                            : BodyType::Static;
        bd.position = pos;
        t.body = w.create_body(bd);
    }
    ColliderDef cd;
    cd.shape = shape;
    cd.is_trigger = trigger;
    cd.body = t.body;
    t.col = w.create_collider(cd);
    if (kind == Kind::None) w.set_collider_pose(t.col, pos, 0, {1, 1});
    return t;
}

// Teleports rather than travels, and resets the angle to 0 in both cases.
void move(World& w, const Thing& t, Vec2 pos) {
    if (t.body.is_null())
        w.set_collider_pose(t.col, pos, 0, {1, 1});
    else
        w.set_transform(t.body, pos, 0);
}

// How often the pair (in either order) is in the last step's enter list.
int entered(const World& w, ColliderId x, ColliderId y) {
    // A count, not a yes or no, so that a pair listed twice in one step fails the checks for 1.
    int n = 0;
    for (const Pair& p : w.entered())
        if ((p.a == x && p.b == y) || (p.a == y && p.b == x)) ++n;
    return n;
}

TEST(PhysicsOverlap, EntersOnceAcrossEveryPairOfBodyKinds) {
    const Kind kinds[] = {Kind::Dynamic, Kind::Kinematic, Kind::Static, Kind::None};
    // One mixed trigger and solid entry is enough: the loops visit each two kinds in both orders,
    // so either kind gets to be the trigger. That makes 4 * 4 * 3 = 48 cases.
    const std::pair<bool, bool> triggers[] = {{true, true}, {true, false}, {false, false}};
    for (Kind ka : kinds) {
        for (Kind kb : kinds) {
            for (auto [ta, tb] : triggers) {
                SCOPED_TRACE(std::string(name(ka)) + (ta ? " trigger" : " solid") + " vs " +
                             name(kb) + (tb ? " trigger" : " solid"));
                World w({0, 0});
                Thing a = make(w, ka, ta, {0, 0});
                Thing b = make(w, kb, tb, {5, 0});
                w.step(0.02f);
                EXPECT_TRUE(w.entered().empty());

                // Boxes 1 wide with centres 0.6 apart overlap by 0.4; at the starting distance of
                // 5 they are clear of each other.
                move(w, b, {0.6f, 0});
                w.step(0.02f);
                ASSERT_EQ(w.entered().size(), 1u);
                EXPECT_EQ(entered(w, a.col, b.col), 1);
                // Each pair is stored with the lower collider index first, whichever of the two
                // moved.
                EXPECT_LT(w.entered()[0].a.index, w.entered()[0].b.index);
                for (int i = 0; i < 5; ++i) {
                    w.step(0.02f);
                    EXPECT_TRUE(w.entered().empty()) << "re-fired while overlapping, step " << i;
                }

                move(w, b, {5, 0});
                w.step(0.02f);
                EXPECT_TRUE(w.entered().empty());
                // Box2D has pushed two solids apart meanwhile: come back relative to `a`.
                Vec2 at = a.body.is_null() ? Vec2{} : w.position(a.body);
                move(w, b, at + Vec2{0.6f, 0});
                w.step(0.02f);
                EXPECT_EQ(entered(w, a.col, b.col), 1) << "no enter after separating";
            }
        }
    }
}

// The step itself moves the bodies: a kinematic body sweeping through static and body-less
// triggers (no Box2D contact exists for either) enters each once, in the order it reaches them.
TEST(PhysicsOverlap, MovingBodyEntersEachStaticColliderOnce) {
    World w({0, 0});
    Thing mover = make(w, Kind::Kinematic, true, {0, 0}, box(0.5f, 0.5f));
    // Moves 0.2 per step and 10 units in all. The mover is 0.5 wide and the targets 1 wide, so it
    // meets one within 0.75 of its centre and has left the last, at 6, by 6.75.
    w.set_velocity(mover.body, {10, 0});
    Thing targets[] = {make(w, Kind::Static, true, {2, 0}), make(w, Kind::None, true, {4, 0}),
                       make(w, Kind::Static, false, {6, 0})};
    std::map<uint32_t, int> enters;
    std::vector<uint32_t> order;
    for (int i = 0; i < 50; ++i) {
        w.step(0.02f);
        for (const Pair& p : w.entered()) {
            // The targets stand 2 apart with a gap of 1 between them, so a pair without the mover
            // would be false.
            ASSERT_TRUE(p.a == mover.col || p.b == mover.col);
            uint32_t other = p.a == mover.col ? p.b.index : p.a.index;
            // Only the first enter records the order, while the count keeps rising, so a repeated
            // enter shows up as a count of 2 without disturbing the order.
            if (enters[other]++ == 0) order.push_back(other);
        }
    }
    ASSERT_EQ(order.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(order[size_t(k)], targets[k].col.index);
        EXPECT_EQ(enters[targets[k].col.index], 1);
    }
}

// Starts each test with a pair that already overlaps and whose enter has been reported, so a later
// enter must come from what the test does. The world is declared first because the members after
// it are built inside it.
struct OverlapPair : ::testing::Test {
    World w{{0, 0}};
    Thing a = make(w, Kind::Static, true, {0, 0});
    Thing b = make(w, Kind::Dynamic, true, {0.5f, 0});
    void SetUp() override {
        w.step(0.02f);
        ASSERT_EQ(entered(w, a.col, b.col), 1);
    }
};

TEST_F(OverlapPair, DisableEndsThePairAndEnableEntersAgain) {
    w.set_collider_enabled(b.col, false);
    EXPECT_FALSE(w.collider_enabled(b.col));
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());
    // The probe around x 0.5 would touch both boxes, since a ends at 0.5 and b spans 0 to 1.
    // Finding a alone shows that queries skip disabled colliders too.
    EXPECT_TRUE(w.query_box({0.5f, 0}, {0.1f, 0.1f}, 0) == std::vector<ColliderId>{a.col});

    w.set_collider_enabled(b.col, true);
    w.step(0.02f);
    EXPECT_EQ(entered(w, a.col, b.col), 1);

    // Off and on again between two steps still counts as leaving.
    w.set_collider_enabled(a.col, false);
    w.set_collider_enabled(a.col, true);
    w.step(0.02f);
    EXPECT_EQ(entered(w, a.col, b.col), 1);
}

TEST_F(OverlapPair, UnsimulatedBodyLeavesItsPairs) {
    // Switching the whole body off takes its collider out of both pairs and queries, and switching
    // it on again counts as a new overlap, just as with a single collider.
    w.set_simulated(b.body, false);
    w.step(0.02f);
    EXPECT_TRUE(w.query_box({0.5f, 0}, {0.1f, 0.1f}, 0) == std::vector<ColliderId>{a.col});
    w.set_simulated(b.body, true);
    w.step(0.02f);
    EXPECT_EQ(entered(w, a.col, b.col), 1);
}

TEST_F(OverlapPair, RebuildAndScaleKeepThePair) {
    // The collider keeps its id and its current pairs when its shape is replaced, so a shape that
    // still overlaps at the next step gives no second enter.
    EXPECT_TRUE(w.rebuild_collider(b.col, box(2, 2)));
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());
    w.set_collider_pose(b.col, {}, 0, {3, 3});  // scale of a body collider
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());
    ShapeDef circle;
    circle.kind = ShapeKind::Circle;
    circle.radius = 0.4f;
    EXPECT_TRUE(w.rebuild_collider(a.col, circle));
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());

    // Shrunk apart, then grown back: that is a new overlap.
    w.set_collider_pose(b.col, {}, 0, {1, 1});
    EXPECT_TRUE(w.rebuild_collider(b.col, box(0.1f, 0.1f)));
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());
    EXPECT_TRUE(w.rebuild_collider(b.col, box(1, 1)));
    w.step(0.02f);
    EXPECT_EQ(entered(w, a.col, b.col), 1);

    // A shape that cannot be built leaves the old one in place.
    EXPECT_FALSE(w.rebuild_collider(b.col, box(-1, 1)));
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());
    EXPECT_FLOAT_EQ(w.collider_bounds(b.col).w, 1.0f);
}

TEST_F(OverlapPair, DestroyEndsThePairAndTheSlotComesBackFresh) {
    w.destroy_collider(b.col);
    EXPECT_FALSE(w.valid(b.col));
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());
    // The new collider reuses the slot; the old pair must not hide its enter.
    ColliderDef cd;
    cd.shape = box(1, 1);
    cd.body = b.body;
    ColliderId c = w.create_collider(cd);
    EXPECT_EQ(c.index, b.col.index);
    // Pairs must therefore be told apart by generation as well as index, or the new collider would
    // look like the one that had already entered.
    EXPECT_NE(c.gen, b.col.gen);
    w.step(0.02f);
    EXPECT_EQ(entered(w, a.col, c), 1);

    w.destroy_body(b.body);
    EXPECT_FALSE(w.valid(c)) << "a body's colliders go with it";
    w.step(0.02f);
    EXPECT_TRUE(w.entered().empty());
    // Takes the place of the destroyed body's box, with nothing of the old pairs left over:
    // exactly one enter is expected.
    Thing d = make(w, Kind::Static, true, {0.2f, 0});
    w.step(0.02f);
    EXPECT_EQ(entered(w, a.col, d.col), 1);
    EXPECT_EQ(w.entered().size(), 1u);
}

TEST(PhysicsOverlap, CollidersOfOneBodyNeverPair) {
    World w({0, 0});
    BodyId body = w.create_body({});
    ColliderDef cd;
    cd.shape = box(1, 1);
    cd.body = body;
    ColliderId c1 = w.create_collider(cd);
    cd.is_trigger = false;
    ColliderId c2 = w.create_collider(cd);
    Thing other = make(w, Kind::None, true, {0.3f, 0});
    w.step(0.02f);
    // All three boxes overlap, but the two on the same body must not pair with each other, which
    // leaves two pairs out of three. This holds although one is a trigger and the other solid.
    ASSERT_EQ(w.entered().size(), 2u);
    EXPECT_EQ(entered(w, c1, other.col), 1);
    EXPECT_EQ(entered(w, c2, other.col), 1);
}

TEST(PhysicsOverlap, EnterListIsSortedByColliderIndex) {
    World w({0, 0});
    std::vector<Thing> things;
    for (int i = 0; i < 6; ++i) things.push_back(make(w, Kind::None, true, {float(i) * 10, 0}));
    w.step(0.02f);
    // Pile them all onto one spot in a scrambled order.
    for (int i : {4, 1, 5, 0, 3, 2}) move(w, things[size_t(i)], {0.01f * float(i), 0});
    w.step(0.02f);
    // Six boxes lying within 0.05 of each other all overlap, giving 6 * 5 / 2 = 15 pairs, all new
    // in this step because they started 10 apart.
    ASSERT_EQ(w.entered().size(), 15u);
    for (size_t i = 0; i < w.entered().size(); ++i) {
        const Pair& p = w.entered()[i];
        EXPECT_LT(p.a.index, p.b.index);
        if (i > 0) {
            const Pair& q = w.entered()[i - 1];
            // Strictly rising by first index, then by second. Being strict, the check also rules
            // out the same pair appearing twice.
            EXPECT_TRUE(q.a.index < p.a.index || (q.a.index == p.a.index && q.b.index < p.b.index));
        }
    }
}

// Many moving, turning, teleported, rebuilt, toggled and replaced colliders, checked each step
// against a brute-force overlap test of every pair.
TEST(PhysicsOverlap, MatchesBruteForceUnderChurn) {
    World w({0, 0});
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // themselves may give other numbers in another one.
    std::mt19937 rng(7);
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    using Key = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;
    // Puts the lower index first, as the enter list does, so both orders give one key. The
    // generations keep a reused slot apart from the collider that held it before.
    auto key = [](ColliderId a, ColliderId b) {
        if (b.index < a.index) std::swap(a, b);
        return Key(a.index, a.gen, b.index, b.gen);
    };

    // The test's own record of each collider, from which the expected overlaps are worked out
    // without asking the world. The pose is read back only for colliders without a body; for the
    // others the world supplies the position after the step.
    struct Model {
        Thing t;
        ShapeDef shape;
        Vec2 pose;  // colliders without a body
        bool enabled = true;
    };
    std::vector<Model> models;
    auto spawn = [&]() {
        Model m;
        int r = int(rng() % 4);
        Kind kind = r == 0   ? Kind::Static
                    : r == 1 ? Kind::Kinematic
                    : r == 2 ? Kind::Dynamic
                             : Kind::None;
        if (rng() % 2) {
            m.shape = box(uni(0.2f, 3), uni(0.2f, 3));
            m.shape.angle_deg = uni(0, 90);
        } else {
            m.shape.kind = ShapeKind::Circle;
            m.shape.radius = uni(0.1f, 1.5f);
        }
        m.shape.offset = {uni(-0.5f, 0.5f), uni(-0.5f, 0.5f)};
        m.pose = {uni(0, 30), uni(0, 20)};
        // Everything is a trigger, so nothing pushes anything else and overlaps can last or end
        // freely.
        m.t = make(w, kind, true, m.pose, m.shape);
        if (!m.t.body.is_null()) {
            w.set_velocity(m.t.body, {uni(-8, 8), uni(-8, 8)});
            w.set_angular_velocity(m.t.body, uni(-200, 200));
        }
        models.push_back(m);
    };
    for (int i = 0; i < 120; ++i) spawn();

    std::set<Key> before;  // overlapping at the last step
    int total_enters = 0;
    for (int step = 0; step < 300; ++step) {
        // Churn between steps, as the engine does.
        for (int k = 0; k < 4; ++k) {
            size_t pick = rng() % models.size();
            Model& m = models[pick];
            // The last of the five outcomes changes nothing, so some picks leave their collider
            // alone.
            switch (rng() % 5) {
                case 0:
                    m.enabled = !m.enabled;
                    w.set_collider_enabled(m.t.col, m.enabled);
                    if (!m.enabled) {  // its pairs end, even if it comes back before the step
                        ColliderId c = m.t.col;
                        // The collider may be either half of a key, so both are compared. If its
                        // pairs stayed in the set, one switched off and on before the step would
                        // look like a continuing overlap, while the world reports a new enter.
                        std::erase_if(before, [c](const Key& x) {
                            return (std::get<0>(x) == c.index && std::get<1>(x) == c.gen) ||
                                   (std::get<2>(x) == c.index && std::get<3>(x) == c.gen);
                        });
                    }
                    break;
                case 1:
                    m.pose = {uni(0, 30), uni(0, 20)};
                    move(w, m.t, m.pose);
                    break;
                case 2:
                    if (m.shape.kind == ShapeKind::Box)
                        m.shape.size = {uni(0.2f, 3), uni(0.2f, 3)};
                    else
                        m.shape.radius = uni(0.1f, 1.5f);
                    // The set of earlier overlaps is left alone here, because a rebuild keeps the
                    // pairs that still overlap. It has to succeed on a disabled collider too.
                    ASSERT_TRUE(w.rebuild_collider(m.t.col, m.shape));
                    break;
                case 3:
                    if (m.t.body.is_null())
                        w.destroy_collider(m.t.col);
                    else
                        w.destroy_body(m.t.body);
                    // The last model fills the gap. From here on m must not be used: it may name
                    // another model or the removed one, and spawn() can move the whole vector. Old
                    // keys can stay in the set, since the replacement gets a new generation.
                    models[pick] = models.back();
                    models.pop_back();
                    spawn();
                    break;
                default: break;
            }
        }
        w.step(0.02f);

        // Sized up front, as the shape pointers below point into these vectors and growing them
        // would leave those dangling.
        std::vector<b2Transform> xf(models.size());
        std::vector<b2PolygonShape> polys(models.size());
        std::vector<b2CircleShape> circles(models.size());
        std::vector<const b2Shape*> shapes(models.size());
        for (size_t i = 0; i < models.size(); ++i) {
            const Model& m = models[i];
            // Read after the step, so the check sees the bodies where the step left them, which is
            // also what the enter list has to reflect.
            Vec2 p = m.t.body.is_null() ? m.pose : w.position(m.t.body);
            float a = m.t.body.is_null() ? 0 : w.angle(m.t.body);
            xf[i].Set({p.x, p.y}, a * kDeg2Rad);
            if (m.shape.kind == ShapeKind::Circle) {
                circles[i].m_p.Set(m.shape.offset.x, m.shape.offset.y);
                circles[i].m_radius = m.shape.radius;
                shapes[i] = &circles[i];
            } else {
                b2Vec2 off(m.shape.offset.x, m.shape.offset.y);
                // SetAsBox wants half extents and radians, while the shape holds full size and
                // degrees: a 3 wide box passes 1.5.
                polys[i].SetAsBox(m.shape.size.x / 2, m.shape.size.y / 2, off,
                                  m.shape.angle_deg * kDeg2Rad);
                // Box2D gives polygons a thin skin that b2TestOverlap counts as part of the shape.
                // Without this, boxes with a tiny gap between them would be expected to overlap.
                polys[i].m_radius = 0;
                shapes[i] = &polys[i];
            }
        }
        std::set<Key> now, expect, got;
        for (size_t i = 0; i < models.size(); ++i)
            for (size_t j = i + 1; j < models.size(); ++j)
                if (models[i].enabled && models[j].enabled &&
                    b2TestOverlap(shapes[i], 0, shapes[j], 0, xf[i], xf[j]))
                    now.insert(key(models[i].t.col, models[j].t.col));
        // Only overlaps that were not there at the last step count as enters; continuing ones must
        // not be listed again.
        for (const Key& k : now)
            if (!before.count(k)) expect.insert(k);
        for (const Pair& p : w.entered()) got.insert(key(p.a, p.b));
        // The set swallows duplicates, so a smaller size than the list means a pair was reported
        // twice.
        ASSERT_EQ(got.size(), w.entered().size()) << "duplicate enter, step " << step;
        ASSERT_EQ(got, expect) << "step " << step;
        total_enters += int(got.size());
        // Replaced rather than added to, so a pair that separated in this step can enter again
        // later.
        before = now;

        // Bodies that drift off are teleported back in.
        for (Model& m : models) {
            if (m.t.body.is_null()) continue;
            Vec2 p = w.position(m.t.body);
            // Allows 2 units beyond the 30 by 20 spawning area. Without it the moving bodies would
            // scatter and the later steps would have few overlaps left to check.
            if (p.x < -2 || p.x > 32 || p.y < -2 || p.y > 22)
                w.set_transform(m.t.body, {uni(0, 30), uni(0, 20)}, w.angle(m.t.body));
        }
    }
    EXPECT_GT(total_enters, 300);  // the run did exercise entering
}

}  // namespace
}  // namespace eng::phys
