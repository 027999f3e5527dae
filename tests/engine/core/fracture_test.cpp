// Sprite fracture and the explosion force: fragments cut from the picture, in place, drawn the
// same, fading out; the force's falloff and whom it pushes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/camera.h"
#include "engine/core/explosion_force.h"
#include "engine/core/physics2d.h"
#include "engine/core/renderer2d.h"
#include "engine/core/sprite_fracture.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"
#include "engine/render/render_device.h"

namespace {

using namespace eng;

// Fixed step of 60 frames a second, so the times below turn into whole numbers of frames.
constexpr float kDt = 1.0f / 60.0f;

// Half the cross product of two edges. The absolute value makes the order of the corners
// irrelevant: (0,0), (1,0), (0,1) gives 0.5 either way round.
float triangle_area(const Vec2* p) {
    return 0.5f * std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) -
                            (p[2].x - p[0].x) * (p[1].y - p[0].y));
}

class Fracture : public ::testing::Test {
protected:
    Fracture() {
        // Fixed seed, so the random cuts are the same on every run.
        seed_all(99);
        GameObject& cam = world.create("Main Camera");
        cam.set_tag("MainCamera");
        cam.transform().set_position(Vec3{0, 0, -10});
        cam.add_component<Camera>().orthographic_size = 5;  // 10 x 10 units on the square screen
        // 400 pixels across 10 units make 40 pixels a unit.
        world.set_screen_size({400, 400});
    }
    // Filled by position in the tests, so the order of the fields matters: a new one in the middle
    // would shift the values after it.
    struct Pose {
        const char* name;
        Vec2 at;
        float turn = 0, local_angle = 0, scale = 1;
        bool flip_x = false, flip_y = false;
    };
    // Makes a 4 by 2 unit sprite ready to shatter into two triangles per cell, 12 with the default
    // grid. The pivot lies on an edge and not in the centre, so turning, scaling and mirroring all
    // have to work around an off-centre point.
    GameObject& wall(const Pose& p, int columns = 3, int rows = 2) {
        GameObject& o = world.create("wall");
        o.transform().set_position(p.at);
        o.transform().set_rotation(Quat::euler(0, 0, p.turn));
        o.transform().set_local_scale({p.scale, p.scale, 1});
        auto& sr = o.add_component<SpriteRenderer>("test_arrow", Vec2{4, 2});
        sr.pivot = {0.5f, 0};
        sr.local_angle = p.local_angle;
        sr.flip_x = p.flip_x;
        sr.flip_y = p.flip_y;
        auto& f = o.add_component<SpriteFracture>();
        f.columns = columns;
        f.rows = rows;
        return o;
    }
    void step_seconds(float s) {
        // Adding one half rounds to the nearest frame. 0.55 s is 33 frames, and a division that
        // came out just below 33 would otherwise be cut to 32.
        for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) world.step_frame(kDt);
    }

    World world;
};

TEST_F(Fracture, FragmentsAreCutFromThePictureAndStartInItsPlace) {
    const Pose poses[] = {
        {"plain", {1, -1}},
        {"turned, scaled, art turned, mirrored", {-1, 1}, 30, 90, 1.5f, true, false},
        {"flipped", {0, 2}, -20, 0, 1, false, true},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        GameObject& o = wall(pose);
        SpriteRenderer& src = *o.get_component<SpriteRenderer>();
        SpriteFracture& fracture = *o.get_component<SpriteFracture>();
        size_t objects = world.object_count();
        // This is a reference to the list the component keeps, so it is good only while the wall
        // exists.
        const std::vector<Ref<GameObject>>& frags = fracture.shatter();
        ASSERT_EQ(frags.size(), 12u) << "two triangles a cell";
        EXPECT_TRUE(fracture.shattered());
        EXPECT_FALSE(src.enabled()) << "the whole picture is hidden";
        EXPECT_EQ(world.object_count(), objects + 12);

        float area = 0;
        for (const Ref<GameObject>& ref : frags) {
            ASSERT_TRUE(ref);
            GameObject& f = *ref;
            EXPECT_EQ(f.layer(), kFragmentLayer);
            auto* r = f.get_component<SpriteRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->sprite(), "test_arrow");
            EXPECT_TRUE(r->enabled());
            ASSERT_EQ(r->region_count(), 3);
            // Regions are in picture coordinates, where the whole picture has area 1. Twelve
            // pieces average about 0.083, so 0.02 is roughly a quarter of a normal piece.
            float a = triangle_area(r->region());
            EXPECT_GT(a, 0.02f) << "no sliver";
            area += a;
            // Each corner of its part of the picture lies where the whole picture had it.
            float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
            for (int i = 0; i < 3; ++i) {
                Vec2 uv = r->region()[i];
                // The same picture point goes through the fragment's renderer and the original's.
                // Equal results mean that position, turn, scale and mirroring were all carried
                // over; the hidden original still maps points.
                Vec2 here = r->world_point(uv), there = src.world_point(uv);
                EXPECT_NEAR(here.x, there.x, 1e-3f);
                EXPECT_NEAR(here.y, there.y, 1e-3f);
                minx = std::min(minx, here.x), maxx = std::max(maxx, here.x);
                miny = std::min(miny, here.y), maxy = std::max(maxy, here.y);
            }
            // Its collider has the same outline.
            auto* rb = f.get_component<Rigidbody2D>();
            auto* col = f.get_component<PolygonCollider2D>();
            ASSERT_TRUE(rb && col);
            EXPECT_EQ(rb->body_type(), BodyType::Dynamic);
            // The collider is compared through its bounding box, with the extremes of the drawn
            // corners collected above. The tolerance is wider here than for the corners.
            Rect b = col->bounds();
            EXPECT_NEAR(b.x, minx, 0.02f);
            EXPECT_NEAR(b.y, miny, 0.02f);
            EXPECT_NEAR(b.x + b.w, maxx, 0.02f);
            EXPECT_NEAR(b.y + b.h, maxy, 0.02f);
        }
        // Missing pieces would bring the sum below 1 and overlapping ones above it.
        EXPECT_NEAR(area, 1, 1e-3f) << "the fragments make up the whole picture";

        // A second call must return the very same list, compared by address, and create no more
        // objects.
        EXPECT_EQ(&fracture.shatter(), &frags) << "once only";
        EXPECT_EQ(world.object_count(), objects + 12);
        for (const Ref<GameObject>& f : frags) world.destroy(f.get());
        world.destroy(o);
        // The fragments and the wall have to be gone before the next pose takes its object count.
        world.step_frame(kDt);
    }
}

TEST_F(Fracture, FragmentsDrawThePictureAsItWas) {
    auto device = gfx::RenderDevice::create_software(400, 400);
    ASSERT_TRUE(device);
    // Draws the world once and returns a mask, row by row, with 1 where red is above 127 and 0
    // elsewhere. Two masks can then be compared pixel by pixel with bit operations.
    auto frame = [&] {
        device->begin_frame(Color::black());
        DrawContext ctx;
        ctx.device = device.get();
        ctx.screen = {400, 400};
        world.draw(ctx);
        device->end_frame();
        std::vector<uint8_t> lit;
        SDL_Surface* s = device->surface();
        // SDL requires the lock before pixels are read from surfaces that need one, and a matching
        // unlock afterwards.
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // The pitch is in bytes and may be more than the width times the pixel size, so
                // the row is found with a byte pointer and only then read as 32-bit pixels.
                Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                           y * s->pitch)[x];
                Uint8 r, g, b;
                SDL_GetRGB(v, s->format, &r, &g, &b);
                lit.push_back(r > 127 ? 1 : 0);
            }
        SDL_UnlockSurface(s);
        return lit;
    };
    GameObject& o = wall({"turned", {0.5f, -2}, 25, 0, 1.5f, true, false}, 4, 3);
    world.step_frame(kDt);
    std::vector<uint8_t> before = frame();
    o.get_component<SpriteFracture>()->shatter();
    // No step runs between shattering and this frame, so the fragments have not moved and the two
    // masks can be compared directly.
    std::vector<uint8_t> after = frame();
    int lit_before = 0, kept = 0, added = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        lit_before += before[i];
        // Counts pixels lit in both frames, and below that those lit only afterwards. With 10,000
        // lit before, more than 9,700 must remain and fewer than 200 may be new, which leaves room
        // for differences along the cuts.
        kept += before[i] & after[i];
        added += after[i] & !before[i];
    }
    ASSERT_GT(lit_before, 2000);
    EXPECT_GT(kept, lit_before * 97 / 100) << "every part of the picture still shows";
    EXPECT_LT(added, lit_before / 50) << "and nothing else";

    // Then they fly, and the picture comes apart.
    for (const Ref<GameObject>& f : o.get_component<SpriteFracture>()->fragments())
        f->get_component<Rigidbody2D>()->set_velocity({0, -3});
    // 3 units a second for half a second is 1.5 units, or 60 pixels on this screen, far enough to
    // uncover much of the old place.
    step_seconds(0.5f);
    std::vector<uint8_t> later = frame();
    int still = 0;
    for (size_t i = 0; i < before.size(); ++i) still += before[i] & later[i];
    EXPECT_LT(still, lit_before / 2);
}

TEST_F(Fracture, FragmentsFadeAndAreRemoved) {
    GameObject& o = wall({"plain", {0, 0}});
    auto& fracture = *o.get_component<SpriteFracture>();
    fracture.fade_delay = 0.5f;
    fracture.fade_seconds = 1.0f;
    // A copy of the references, since they are still checked after the fragments are removed; a
    // Ref tests false once its object is gone.
    std::vector<Ref<GameObject>> frags = fracture.shatter();
    // Counted after shattering, so it includes the fragments, and their number is what has to be
    // missing at the end.
    size_t objects = world.object_count();
    // Also fails when a fragment is already gone, so a piece removed too early does not pass as
    // faded.
    auto alphas_between = [&](float lo, float hi) {
        for (const Ref<GameObject>& f : frags) {
            if (!f) return false;
            float a = f->get_component<SpriteRenderer>()->color.a;
            if (a < lo || a > hi) return false;
        }
        return true;
    };
    // The three waits add up to 0.45, 1.0 and 1.55 s. Fading runs from 0.5 to 1.5 s, so they fall
    // before it, at its middle with alpha near 0.5, and after its end.
    step_seconds(0.45f);
    EXPECT_TRUE(alphas_between(1, 1)) << "full colour before the fade";
    step_seconds(0.55f);
    EXPECT_TRUE(alphas_between(0.3f, 0.7f)) << "half way";
    step_seconds(0.55f);
    for (const Ref<GameObject>& f : frags) EXPECT_FALSE(f) << "gone after the fade";
    EXPECT_EQ(world.object_count(), objects - frags.size());
    // The wall stays shattered after its pieces are gone.
    EXPECT_TRUE(o.get_component<SpriteFracture>()->shattered());
}

TEST_F(Fracture, CutsComeFromTheCosmeticStreamOnly) {
    // Breaks a new 3 by 3 wall and lists seven numbers for each of its 18 triangles: three corners
    // and the spin. Comparing two lists thus compares both the shapes and the motion.
    auto cuts = [&] {
        std::vector<float> out;
        GameObject& o = wall({"plain", {0, 0}}, 3, 3);
        for (const Ref<GameObject>& f : o.get_component<SpriteFracture>()->shatter()) {
            const SpriteRenderer& r = *f->get_component<SpriteRenderer>();
            for (int i = 0; i < 3; ++i) out.insert(out.end(), {r.region()[i].x, r.region()[i].y});
            out.push_back(f->get_component<Rigidbody2D>()->angular_velocity());
        }
        return out;
    };
    seed_all(5);
    // Draws from a copy of the generator, so looking at the next number does not use it up. The
    // real stream must still give that number after the cuts.
    uint32_t game_next = Random(game_random()).next_u32();
    std::vector<float> first = cuts();
    EXPECT_EQ(game_random().next_u32(), game_next) << "the battle's stream is untouched";
    // Seeds again to put the cosmetic stream back to its start. The last call below does without
    // this, so it continues the stream and has to differ.
    seed_all(5);
    EXPECT_EQ(cuts(), first) << "the same seed cuts the same way";
    EXPECT_NE(cuts(), first) << "the next building breaks differently";

    // Nothing to break: no sprite, or an empty one.
    GameObject& bare = world.create("bare");
    EXPECT_TRUE(bare.add_component<SpriteFracture>().shatter().empty());
    GameObject& blank = world.create("blank");
    blank.add_component<SpriteRenderer>();
    EXPECT_TRUE(blank.add_component<SpriteFracture>().shatter().empty());
}

TEST(ExplosionForce, ImpulseFallsOffWithDistance) {
    struct Case {
        Vec2 at;
        Vec2 impulse;
    } cases[] = {
        {{0, 0}, {0, 8}},     // on the point: straight up, full force
        {{5, 0}, {4, 0}},     // half way: half
        {{0, -2.5f}, {0, -6}},
        {{-6, 8}, {0, 0}},    // on the rim
        {{12, 0}, {0, 0}},    // beyond
        {{3, 4}, {2.4f, 3.2f}},
    };
    for (const Case& c : cases) {
        // The force shrinks in a straight line to zero at the radius and points away from the
        // centre. At (3,4) the distance is 5 of 10, so half of 8 is left, and along (0.6, 0.8)
        // that gives (2.4, 3.2).
        Vec2 j = ExplosionForce2D::impulse_at({0, 0}, c.at, 10, 8);
        EXPECT_NEAR(j.x, c.impulse.x, 1e-4f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(j.y, c.impulse.y, 1e-4f) << c.at.x << "," << c.at.y;
    }
    // The same offset of (3,4) from another centre must give the same push, so only the difference
    // of the two points counts.
    Vec2 moved = ExplosionForce2D::impulse_at({10, 10}, {13, 14}, 10, 8);
    EXPECT_NEAR(moved.x, 2.4f, 1e-4f);
    EXPECT_NEAR(moved.y, 3.2f, 1e-4f);
    // A radius of zero has to give no push at all, where dividing the distance by it would give no
    // usable number.
    EXPECT_EQ(ExplosionForce2D::impulse_at({0, 0}, {1, 0}, 0, 8), Vec2(0, 0)) << "no radius";
}

TEST(ExplosionForce, PushesOnlyDynamicBodiesOfItsLayerOutward) {
    World world;
    auto body = [&](const char* name, Vec2 at, int layer, float mass = 1,
                    BodyType type = BodyType::Dynamic) -> Rigidbody2D& {
        GameObject& o = world.create(name);
        o.set_layer(layer);
        o.transform().set_position(at);
        auto& rb = o.add_component<Rigidbody2D>();
        rb.set_gravity_scale(0);
        rb.set_mass(mass);
        rb.set_body_type(type);
        o.add_component<CircleCollider2D>().set_radius(0.3f);
        return rb;
    };
    Rigidbody2D& near = body("near", {12, 10}, kFragmentLayer);
    Rigidbody2D& heavy = body("heavy", {5, 10}, kFragmentLayer, 2);
    Rigidbody2D& far = body("far", {10, 21}, kFragmentLayer);
    Rigidbody2D& other_layer = body("attacker", {13, 10}, 0);
    Rigidbody2D& kinematic = body("kinematic", {10, 12}, kFragmentLayer, 1, BodyType::Kinematic);
    Rigidbody2D& twice = body("two colliders", {10, 6}, kFragmentLayer);
    // With a second collider the body can be found twice in the search, but it must be pushed and
    // counted once.
    twice.game_object().add_component<BoxCollider2D>().set_size({0.5f, 0.5f});

    auto& force = world.create("force").add_component<ExplosionForce2D>();
    force.radius = 10;
    force.force = 8;
    // Three are counted: near, heavy and the one with two colliders. "far" is 11 units away,
    // beyond the radius, and the others are on another layer or kinematic although well within
    // reach.
    EXPECT_EQ(force.explode({10, 10}), 3);
    world.step_frame(0.02f);
    auto expect_v = [](Rigidbody2D& rb, Vec2 v) {
        EXPECT_NEAR(rb.velocity().x, v.x, 1e-3f) << rb.game_object().name();
        EXPECT_NEAR(rb.velocity().y, v.y, 1e-3f) << rb.game_object().name();
    };
    // Distance 2 of 10 leaves 0.8 of the force, so 8 becomes 6.4, and with mass 1 and no gravity
    // that is the speed.
    expect_v(near, {6.4f, 0});
    expect_v(heavy, {-2, 0});  // half the impulse, twice the mass
    // Distance 4 leaves 0.6 of 8, which is 4.8 downward. A push for each collider would have given
    // 9.6.
    expect_v(twice, {0, -4.8f});
    expect_v(far, {0, 0});
    expect_v(other_layer, {0, 0});
    expect_v(kinematic, {0, 0});
}

}  // namespace
