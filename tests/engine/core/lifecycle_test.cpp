// Lifecycle order, cloning and destruction rules that the game's components rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace {

using namespace eng;

// Global because the disable and destroy lines are written while their object goes away, and are
// read after it is gone.
std::vector<std::string> g_log;

// Writes one line per lifecycle hook, so a test can compare the whole sequence in order. The label
// tells recorders apart, and start prints value to show which fields were already set when it ran.
class Recorder : public Component {
public:
    std::string label = "r";
    int value = 0;
    bool destroy_in_awake = false;
    void awake() override {
        g_log.push_back(label + ".awake");
        // Requested from inside the hook, while instantiate is still running, which is the hardest
        // moment for the caller to handle.
        if (destroy_in_awake) destroy(game_object());
    }
    void on_enable() override { g_log.push_back(label + ".enable"); }
    void start() override { g_log.push_back(label + ".start(" + std::to_string(value) + ")"); }
    void fixed_update() override { g_log.push_back(label + ".fixed"); }
    void update() override { g_log.push_back(label + ".update"); }
    void on_disable() override { g_log.push_back(label + ".disable"); }
    void on_destroy() override { g_log.push_back(label + ".destroy"); }
};

// Holds references into its own template; a clone must point at its own parts.
class Wiring : public Component {
public:
    Ref<GameObject> muzzle;
    Ref<Recorder> sibling;
};

class Lifecycle : public ::testing::Test {
protected:
    // Clearing before the test, not after it, also drops anything logged while the previous
    // fixture's world was being torn down.
    void SetUp() override { g_log.clear(); }
    World world;
    // 1/50 s frames: exactly one fixed step each.
    void frame() { world.step_frame(0.02f); }
};

TEST_F(Lifecycle, CloneWakesAtOnceAndStartsBeforeFirstStepsWithCallerFields) {
    GameObject& tmpl = world.create_template("Missile");
    // The label is set on the template and reappears as "m" in the clone's lines, so field values
    // are copied along with the component.
    tmpl.add_component<Recorder>().label = "m";
    EXPECT_TRUE(g_log.empty()) << "a template never wakes";

    GameObject& clone = world.instantiate(tmpl, {1, 2, 0}, Quat::identity());
    EXPECT_EQ(g_log, (std::vector<std::string>{"m.awake", "m.enable"}));
    EXPECT_EQ(clone.transform().position(), (Vec3{1, 2, 0}));
    // Works because instantiate runs awake and enable but leaves start to the next frame. Starting
    // at once would log start(0).
    clone.get_component<Recorder>()->value = 7;  // set right after the clone, seen by start

    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"m.awake", "m.enable", "m.start(7)", "m.fixed",
                                               "m.update"}));
}

TEST_F(Lifecycle, ActivationWakesAtOnceAndStartsOnce) {
    GameObject& obj = world.create("Turret");
    // Made inactive before the recorder is added, since adding a component to an active object
    // wakes it immediately.
    obj.set_active(false);
    obj.add_component<Recorder>();
    EXPECT_TRUE(g_log.empty()) << "an inactive object does not wake";
    obj.set_active(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.awake", "r.enable"}));
    // Switched off and on again before any frame has run. Enable and disable are repeated, but
    // awake is not, and start runs once, in the frame that follows.
    obj.set_active(false);
    obj.set_active(true);
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.awake", "r.enable", "r.disable", "r.enable",
                                               "r.start(0)", "r.fixed", "r.update"}));
}

TEST_F(Lifecycle, DestroyedDuringOwnAwakeGetsNoFurtherHooks) {
    GameObject& tmpl = world.create_template("Dud");
    auto& r = tmpl.add_component<Recorder>();
    r.destroy_in_awake = true;
    // The returned reference is still valid although the object is already marked, because it is
    // freed at the end of the frame. The Ref lets the test see that without touching freed memory.
    Ref<GameObject> clone(&world.instantiate(tmpl, {}, Quat::identity()));
    frame();
    // Even the enable that normally follows awake is missing, and so are disable and destroy: an
    // object that was never enabled has nothing to undo.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.awake"}));
    EXPECT_FALSE(clone) << "freed at the end of the frame";
}

TEST_F(Lifecycle, StartsRunInSceneThenCreationOrder) {
    GameObject& a = world.create("A");
    GameObject& b = world.create("B");
    // The recorders are added in the opposite order to their objects. a still starts first, so the
    // order comes from the objects and not from when a component was added.
    b.add_component<Recorder>().label = "b";
    a.add_component<Recorder>().label = "a";
    // Drops the awake and enable lines, which were written in the order of adding.
    g_log.clear();
    frame();
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], "a.start(0)");
    EXPECT_EQ(g_log[1], "b.start(0)");
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameWithChildren) {
    GameObject& parent = world.create("Jet");
    GameObject& child = world.create("Pilot", &parent.transform());
    parent.set_tag("jet");
    child.add_component<Recorder>().label = "c";
    // Only the parent will be destroyed; the second Ref shows that the child goes with it.
    Ref<GameObject> rp(&parent), rc(&child);
    // Gets start out of the way, so the log below holds just the last frame and the closing hooks.
    frame();
    g_log.clear();
    world.destroy(parent);
    EXPECT_TRUE(rp) << "still there until the frame ends";
    EXPECT_EQ(world.find_with_tag("jet"), &parent);
    frame();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_EQ(world.find_with_tag("jet"), nullptr);
    // Its last frame still runs in full; the hooks of the end come at the end.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"c.fixed", "c.update", "c.disable", "c.destroy"}));
}

TEST_F(Lifecycle, DelayedDestroyKeepsEarliestDeadline) {
    struct Case { float first, second, expect_gone_by; };
    // The same two delays in both orders: a later request must neither extend a shorter deadline
    // (0.5 then 2) nor be ignored when it is the shorter one (2 then 0.5).
    for (Case k : {Case{0.5f, 2.0f, 0.5f}, Case{2.0f, 0.5f, 0.5f}}) {
        GameObject& obj = world.create("Interceptor");
        Ref<GameObject> ref(&obj);
        double t0 = world.time();
        world.destroy(obj, k.first);
        world.destroy(obj, k.second);
        // Requested again every frame, as interceptors do: still the first deadline.
        while (ref && world.time() - t0 < 3) {
            // If this 9 s request replaced the deadline, the object would outlive the 3 s limit of
            // the loop and the check below would read about 3 instead of 0.5. The limit also ends
            // the loop if the object is never freed.
            if (ref) world.destroy(*ref, 9.0f);
            frame();
        }
        // Time moves in 0.02 s frames, so the object can go up to one frame late; 0.021 allows for
        // that plus rounding.
        EXPECT_NEAR(world.time() - t0, k.expect_gone_by, 0.021) << k.first << " then " << k.second;
    }
}

TEST_F(Lifecycle, CloneRemapsReferencesInsideTheTemplate) {
    GameObject& tmpl = world.create_template("Launcher");
    // Created as a child of the template, so the reference set below points inside the hierarchy
    // being cloned and has to be redirected.
    GameObject& muzzle = world.create_template("Muzzle", &tmpl.transform());
    muzzle.transform().set_local_position({0, 1, 0});
    auto& rec = tmpl.add_component<Recorder>();
    auto& w = tmpl.add_component<Wiring>();
    w.muzzle = &muzzle;
    w.sibling = &rec;
    GameObject& outside = world.create("Outside");
    (void)outside;

    GameObject& clone = world.instantiate(tmpl, {5, 0, 0}, Quat::identity());
    Wiring* cw = clone.get_component<Wiring>();
    ASSERT_NE(cw, nullptr);
    ASSERT_TRUE(cw->muzzle);
    EXPECT_NE(cw->muzzle.get(), &muzzle);
    EXPECT_EQ(cw->muzzle->transform().parent(), &clone.transform());
    // The clone's position (5, 0, 0) plus the muzzle's local (0, 1, 0), which shows that the
    // copied child kept its offset under the new parent.
    EXPECT_EQ(cw->muzzle->transform().position(), (Vec3{5, 1, 0}));
    EXPECT_EQ(cw->sibling.get(), clone.get_component<Recorder>());
    EXPECT_EQ(w.muzzle.get(), &muzzle) << "the template keeps its own wiring";
}

TEST_F(Lifecycle, TagsFollowChangesAndFindSkipsInactive) {
    GameObject& a = world.create("A");
    GameObject& b = world.create("B");
    a.set_tag("missile");
    b.set_tag("missile");
    EXPECT_EQ(world.find_all_with_tag("missile").size(), 2u);
    // Changing the tag must remove the object from the old tag and add it to the new one; a
    // leftover entry would make the "missile" lookup return a.
    a.set_tag("jet");
    EXPECT_EQ(world.find_with_tag("missile"), &b);
    EXPECT_EQ(world.find_with_tag("jet"), &a);
    b.set_active(false);
    EXPECT_EQ(world.find_with_tag("missile"), nullptr);
    Ref<GameObject> by_reference(&b);
    EXPECT_TRUE(by_reference) << "an inactive object is still reached by reference";
}

TEST_F(Lifecycle, SceneLoadKeepsPersistentObjects) {
    world.scenes().add(0, "menu", [](World& w) { w.create("MenuThing"); });
    world.scenes().add(1, "levels", [](World& w) { w.create("LevelsThing"); });
    // Loads immediately, so MenuThing can be looked up below. Plain load_scene waits for the next
    // frame.
    ASSERT_TRUE(world.load_scene_now(0));
    GameObject& hub = world.create("EventManager");
    // hub is created while scene 0 is active and would go with it. This call is what lets it
    // outlive the load, unlike MenuThing.
    world.dont_destroy_on_load(hub);
    Ref<GameObject> menu_thing(world.find("MenuThing"));
    world.load_scene(1);
    frame();
    EXPECT_EQ(world.active_scene_name(), "levels");
    EXPECT_FALSE(menu_thing);
    EXPECT_NE(world.find("EventManager"), nullptr);
    EXPECT_NE(world.find("LevelsThing"), nullptr);

    log::Capture cap;
    // An index that was never added is reported at the call itself. The frame after it shows that
    // no load was left pending and the current scene stays active.
    world.load_scene(99);
    EXPECT_TRUE(cap.contains(log::Level::Error, "99"));
    frame();
    EXPECT_EQ(world.active_scene_index(), 1);
}

}  // namespace
