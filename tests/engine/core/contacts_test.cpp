// Trigger contacts through scene objects, visibility, and the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"

namespace {

using namespace eng;

// Shared by the whole file, so a test that reads it has to clear it first.
std::vector<std::string> g_contacts;  // "self<other", outlives destroyed objects

// Logs each enter callback by name, both on the component and in the global list. Names are copied
// as text, so an entry stays valid after the object is gone.
class Hits : public Component {
public:
    std::vector<std::string> hits;
    bool destroy_other = false;
    void on_trigger_enter(Collider2D& other) override {
        hits.push_back(other.game_object().name());
        g_contacts.push_back(game_object().name() + "<" + other.game_object().name());
        // Comes after both records, so the contact that causes the destruction is itself still
        // logged.
        if (destroy_other) destroy(other.game_object());
    }
};

class Watch : public Component {
public:
    int invisible = 0;
    void on_became_invisible() override { ++invisible; }
};

// None means a collider without any Rigidbody2D, as opposed to a Static body.
enum class Kind { Dynamic, Kinematic, Static, None };

class Contacts : public ::testing::Test {
protected:
    World world;
    // Builds an object with a square box collider and a Hits recorder. Gravity is off, so a body
    // stays where it was put unless a test moves it.
    GameObject& make(const char* name, Kind kind, Vec2 at, float size = 1) {
        GameObject& o = world.create(name);
        o.transform().set_position(at);
        if (kind != Kind::None) {
            auto& rb = o.add_component<Rigidbody2D>();
            rb.set_gravity_scale(0);
            rb.set_body_type(kind == Kind::Dynamic     ? BodyType::Dynamic
                             : kind == Kind::Kinematic ? BodyType::Kinematic
                                                       : BodyType::Static);
        }
        o.add_component<BoxCollider2D>().set_size({size, size});
        o.add_component<Hits>();
        return o;
    }
    // One frame is 0.02 s, so 50 frames make one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(0.02f);
    }
};

// Runs all 16 ordered pairs of the four kinds, so each mix is tried with either side created
// first.
TEST_F(Contacts, EnterFiresOnceForEveryPairOfBodyKinds) {
    const Kind kinds[] = {Kind::Dynamic, Kind::Kinematic, Kind::Static, Kind::None};
    for (Kind a : kinds)
        for (Kind b : kinds) {
            // Boxes of size 1 with centres 5 apart leave a gap of 4. The frames that follow let
            // both exist apart before they meet.
            GameObject& x = make("x", a, {0, 0});
            GameObject& y = make("y", b, {5, 0});
            frames(2);
            y.transform().set_position(Vec2{0.5f, 0});  // a write moves any kind of body
            frames(3);
            // These are references into the components, so they also show later hits, but they
            // must not be used once x and y are destroyed.
            auto& hx = x.get_component<Hits>()->hits;
            auto& hy = y.get_component<Hits>()->hits;
            // Three frames of overlap give one entry on each side: staying in contact does not
            // repeat the callback.
            EXPECT_EQ(hx, std::vector<std::string>{"y"}) << int(a) << " vs " << int(b);
            EXPECT_EQ(hy, std::vector<std::string>{"x"}) << int(a) << " vs " << int(b);
            y.transform().set_position(Vec2{5, 0});
            frames(2);
            y.transform().set_position(Vec2{0.2f, 0});
            frames(2);
            EXPECT_EQ(hx.size(), 2u) << "again only after separating";
            world.destroy(x);
            world.destroy(y);
            // The next pair uses the same places, so a frame runs first to keep the old pair from
            // touching it.
            frames(1);
        }
}

TEST_F(Contacts, NoContactAfterDestroyRequested) {
    // Two shells reach one attacker in the same step: the attacker is counted once.
    g_contacts.clear();
    make("attacker", Kind::Dynamic, {0, 0});
    GameObject& s1 = make("shell1", Kind::Dynamic, {5, 0}, 0.3f);
    GameObject& s2 = make("shell2", Kind::Dynamic, {-5, 0}, 0.3f);
    // Only the shells destroy what they touch; the attacker just records.
    s1.get_component<Hits>()->destroy_other = true;
    s2.get_component<Hits>()->destroy_other = true;
    frames(1);
    // A shell 0.3 wide at 0.4 covers 0.25 to 0.55 and so overlaps the attacker, which reaches 0.5.
    // The other does the same on the left, and the shells stay 0.5 apart from each other.
    s1.transform().set_position(Vec2{0.4f, 0});
    s2.transform().set_position(Vec2{-0.4f, 0});
    frames(1);
    // The first shell's contact destroys the attacker; the second shell's is never delivered.
    EXPECT_EQ(g_contacts, (std::vector<std::string>{"attacker<shell1", "shell1<attacker"}));

    g_contacts.clear();
    GameObject& doomed = make("doomed", Kind::Dynamic, {10, 10});
    // Destroyed before its first frame, so the object made in the same place must not meet it, and
    // neither side may record anything.
    world.destroy(doomed);
    make("late", Kind::Dynamic, {10, 10});
    frames(1);
    EXPECT_TRUE(g_contacts.empty());
}

TEST_F(Contacts, ScaleChangeRebuildsWithoutReFiring) {
    GameObject& a = make("a", Kind::Dynamic, {0, 0});
    // This box covers 0.3 to 1.3 and the other -0.5 to 0.5, an overlap of 0.2.
    make("b", Kind::None, {0.8f, 0});
    frames(2);
    auto& hits = a.get_component<Hits>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    // At twice the size the first box covers -1 to 1 and still overlaps, so it is the same contact
    // and must not count again.
    a.transform().set_local_scale({2, 2, 1});
    frames(2);
    EXPECT_EQ(hits.size(), 1u);
    // Now the box covers -0.1 to 0.1, which leaves a gap of 0.2 and ends the contact. Growing it
    // again therefore gives a second enter.
    a.transform().set_local_scale({0.2f, 0.2f, 1});  // now apart
    frames(2);
    a.transform().set_local_scale({2, 2, 1});
    frames(2);
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(Contacts, PolygonGivenItsPointsAfterWakingStillCollides) {
    // A polygon added to a live object has no outline yet; its points must still make it.
    log::Capture quiet;  // the refusal of the empty outline is warned about
    GameObject& a = make("a", Kind::None, {0, 0});
    GameObject& p = world.create("p");
    p.transform().set_position(Vec2{3, 0});
    auto& rb = p.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0);
    auto& poly = p.add_component<PolygonCollider2D>();
    poly.set_points({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
    // The points run from -0.5 to 0.5 in x, so a width of 1 shows that the new outline is in use
    // before any frame has run.
    EXPECT_NEAR(poly.bounds().w, 1, 1e-4f);
    p.transform().set_position(Vec2{0.6f, 0});
    frames(2);
    EXPECT_EQ(a.get_component<Hits>()->hits, std::vector<std::string>{"p"});
    // No frame runs between the two calls, yet switching off has to forget the contact, or the
    // count would stay at 1.
    poly.set_enabled(false);
    poly.set_enabled(true);
    frames(2);
    EXPECT_EQ(a.get_component<Hits>()->hits.size(), 2u) << "enters again after coming back";
}

TEST_F(Contacts, BodiesMoveTransformsAndKinematicChildrenRide) {
    GameObject& jet = make("jet", Kind::Kinematic, {0, 0});
    GameObject& pod = world.create("pod", &jet.transform());
    pod.transform().set_local_position({1, 0, 0});
    // The pod has a body of its own but is given no velocity. It must follow its parent, from 1 to
    // 6 while the jet goes from 0 to 5.
    auto& prb = pod.add_component<Rigidbody2D>();
    prb.set_kinematic(true);
    pod.add_component<BoxCollider2D>().set_size({0.5f, 0.5f});
    jet.get_component<Rigidbody2D>()->set_velocity({10, 0});
    GameObject& target = make("target", Kind::None, {4.5f, 0}, 0.5f);
    frames(25);  // 0.5 s at 10 units/s
    EXPECT_NEAR(jet.transform().position().x, 5, 1e-3);
    EXPECT_NEAR(pod.transform().position().x, 6, 1e-3);
    EXPECT_FALSE(target.get_component<Hits>()->hits.empty()) << "the riding child touched it";

    GameObject& spinner = make("spin", Kind::Dynamic, {20, 20});
    // Without drag the spin keeps its speed, so 90 degrees a second over 50 frames, one second,
    // turns it by 90 degrees.
    spinner.get_component<Rigidbody2D>()->set_drag(0, 0);
    spinner.get_component<Rigidbody2D>()->set_angular_velocity(90);
    frames(50);
    EXPECT_NEAR(spinner.transform().rotation().z_degrees(), 90, 1.0);
}

TEST_F(Contacts, BecameInvisibleOnlyAfterBeingSeen) {
    GameObject& cam = world.create("cam");
    cam.set_tag("MainCamera");
    cam.add_component<Camera>().orthographic_size = 5;
    auto spawn = [&](Vec2 at) -> GameObject& {
        GameObject& o = world.create("o");
        o.transform().set_position(at);
        o.add_component<SpriteRenderer>("square");
        o.add_component<Watch>();
        return o;
    };
    GameObject& never = spawn({0, 50});  // spawned above the view, falls away unseen
    GameObject& seen = spawn({0, 0});
    // This frame marks the second object as seen; the first, at y = 50, is far outside the view,
    // which reaches 5 units up and down.
    frames(1);
    never.transform().set_position(Vec2{0, 80});
    seen.transform().set_position(Vec2{0, 80});
    frames(1);
    EXPECT_EQ(never.get_component<Watch>()->invisible, 0);
    EXPECT_EQ(seen.get_component<Watch>()->invisible, 1);
    // Staying out of view must not call again; only the change from seen to unseen counts.
    frames(2);
    EXPECT_EQ(seen.get_component<Watch>()->invisible, 1);
}

TEST_F(Contacts, BoxQueryIsExactAndOrdered) {
    make("c", Kind::None, {2, 0}, 0.5f);
    make("a", Kind::None, {0, 0}, 0.5f);
    make("far", Kind::None, {3.3f, 0}, 0.5f);
    frames(1);
    // The box is centred on x = 1 and 4 wide, so it covers -1 to 3. "far" begins at 3.05 and must
    // be left out, so there is no room for a loose margin.
    auto found = overlap_box_all({1, 0}, {4, 1}, 0);
    ASSERT_EQ(found.size(), 2u);
    // Results come in the order of creation, not by name or position: "c" was made before "a".
    EXPECT_EQ(found[0]->game_object().name(), "c");
    EXPECT_EQ(found[1]->game_object().name(), "a");
}

TEST(InputEvents, PressAndReleaseInsideOneFrameCountAsPress) {
    World world;
    Input& in = world.input();
    // Both events wait in the queue until the next step_frame(), which has to report the press
    // although the pointer is already up again by then.
    in.queue({PointerEvent::Kind::Down, {100, 200}, 0});
    in.queue({PointerEvent::Kind::Up, {100, 200}, 0});
    world.step_frame(0.016f);
    EXPECT_TRUE(in.pressed());
    EXPECT_TRUE(in.released());
    EXPECT_TRUE(in.held()) << "a tap is handled in the frame it arrives";
    EXPECT_EQ(in.position(), (Vec2{100, 200}));
    world.step_frame(0.016f);
    EXPECT_FALSE(in.pressed());
    EXPECT_FALSE(in.held());

    in.queue({PointerEvent::Kind::Down, {10, 20}, 0});
    world.step_frame(0.016f);
    // In the second frame the pointer is still down, so held() stays true while pressed() is true
    // only in the frame of the press.
    world.step_frame(0.016f);
    EXPECT_TRUE(in.held());
    EXPECT_FALSE(in.pressed());
}

TEST(Rotation, HalfTurnAboutVerticalIsStoredWithYMinusOne) {
    for (float yaw : {180.0f, -180.0f, 540.0f}) {
        // The usual half-angle formula gives y = sin(90°) = 1 for 180 degrees but -1 for -180 and
        // 540. A quaternion and its negative are the same rotation, so one sign can be chosen for
        // all of them.
        Quat q = Quat::euler(0, yaw, 0);
        EXPECT_NEAR(q.y, -1, 1e-6) << yaw;
        EXPECT_NEAR(q.w, 0, 1e-6) << yaw;
    }
    World world;
    GameObject& jet = world.create("jet");
    // A quaternion given directly, not through euler(), must be brought to the same sign when
    // stored.
    jet.transform().set_rotation(Quat(0, 1, 0, 0));
    EXPECT_EQ(jet.transform().rotation().y, -1);
    EXPECT_NEAR(jet.transform().right().x, -1, 1e-6) << "faces left";
    EXPECT_GE(Quat::euler(0, 0, 30).y, 0) << "facing right reads y >= 0";
}

}  // namespace
