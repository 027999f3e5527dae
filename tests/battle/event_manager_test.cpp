// The event hub: listener lists, the one hub across scene loads, and the camera shakes it drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/events/event_manager.h"
#include "battle/scenery/camera_shaker.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"

namespace {

// Every listener in these tests appends its label here as it is called, so comparing the log with
// a list checks who was called, in which order and how often.
std::vector<std::string> g_heard;

// Heard and Other leave different labels ("a" and "a.other"), so a test can tell which method of
// the same object was called.
class Ear : public eng::Component {
public:
    std::string name;
    GameEvent* ev = nullptr;  // for listeners that edit the list while it is raised
    Ear* victim = nullptr;
    Ear* late = nullptr;

    void Heard() { g_heard.push_back(name); }
    void Other() { g_heard.push_back(name + ".other"); }
    // Edits the list from inside a call. Both pointers are optional, but ev must be set when
    // either of them is.
    void Meddle() {
        g_heard.push_back(name);
        if (victim) ev->remove<&Ear::Heard>(*victim);
        if (late) ev->add<&Ear::Heard>(*late);
    }
};

// Tied to no object, so it can stay subscribed while scene loads free the components around it.
void plain_listener() { g_heard.push_back("fn"); }

class EventHubTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_heard.clear();
    }
    // The world owns the component; the reference holds until its object is destroyed and freed.
    Ear& ear(const std::string& name) {
        Ear& e = world().create(name).add_component<Ear>();
        e.name = name;
        return e;
    }
    // Clears the log first, so the result covers this one raise and leaves out calls made earlier
    // in the test.
    std::vector<std::string> raise(GameEvent& ev) {
        g_heard.clear();
        ev.invoke();
        return g_heard;
    }
    using V = std::vector<std::string>;
};

TEST_F(EventHubTest, ListenersRunInOrderAndRemoveMatchesObjectAndMethod) {
    GameEvent ev;
    EXPECT_TRUE(raise(ev).empty()) << "raising with no listener does nothing";
    Ear& a = ear("a");
    Ear& b = ear("b");
    ev.add<&Ear::Heard>(a);
    ev.add<&Ear::Heard>(b);
    ev.add<&Ear::Other>(a);
    ev.add(&plain_listener);
    // The order is that of subscription, across objects, methods and plain functions alike.
    EXPECT_EQ(raise(ev), (V{"a", "b", "a.other", "fn"}));

    ev.remove<&Ear::Other>(b);  // same method, other object: not subscribed
    ev.remove<&Ear::Heard>(a);
    ev.remove(&plain_listener);
    EXPECT_EQ(raise(ev), (V{"b", "a.other"}));
    EXPECT_EQ(ev.listener_count(), 2u);

    ev.add<&Ear::Heard>(b);  // twice subscribed: called twice, removed one at a time
    EXPECT_EQ(raise(ev), (V{"b", "a.other", "b"}));
    // Of the two entries for b the later one goes: the list b, a.other, b becomes b, a.other.
    // Taking the first would have left a.other, b.
    ev.remove<&Ear::Heard>(b);
    EXPECT_EQ(raise(ev), (V{"b", "a.other"}));
    ev.remove<&Ear::Heard>(b);
    ev.remove<&Ear::Other>(a);
    // The second removal finds no match and must leave the list as it is.
    ev.remove<&Ear::Other>(a);
    EXPECT_TRUE(ev.empty());
    EXPECT_TRUE(raise(ev).empty());
}

TEST_F(EventHubTest, EditsDuringARaiseTakeEffectFromTheNextRaise) {
    GameEvent ev;
    Ear& m = ear("m");
    Ear& v = ear("v");
    Ear& l = ear("l");
    m.ev = &ev;
    m.victim = &v;
    m.late = &l;
    // Meddle is subscribed ahead of v, so v is removed before its turn comes. That is the case
    // where a raise walking the live list would skip it.
    ev.add<&Ear::Meddle>(m);
    ev.add<&Ear::Heard>(v);
    EXPECT_EQ(raise(ev), (V{"m", "v"})) << "the removed one still hears this raise";
    // Without this the second raise would subscribe l once more. Now it just shows what the first
    // raise left: v gone, l added.
    m.victim = m.late = nullptr;
    EXPECT_EQ(raise(ev), (V{"m", "l"}));
}

TEST_F(EventHubTest, ListenersOfDestroyedObjectsAreSkipped) {
    GameEvent ev;
    Ear& a = ear("a");
    Ear& b = ear("b");
    ev.add<&Ear::Heard>(a);
    ev.add<&Ear::Heard>(b);
    world().destroy(b.game_object());
    step();  // b is freed now
    EXPECT_EQ(raise(ev), (V{"a"}));
    EXPECT_EQ(ev.listener_count(), 1u);
    Ear& c = ear("c");  // may reuse b's slot: must not inherit b's subscription
    EXPECT_EQ(raise(ev), (V{"a"}));
    ev.add<&Ear::Heard>(c);
    EXPECT_EQ(raise(ev), (V{"a", "c"}));
}

// Scene 90 is a menu holding the hub; scene 91 is anything else.
class HubAcrossScenes : public EventHubTest {
protected:
    void SetUp() override {
        EventHubTest::SetUp();
        world().scenes().add(90, "hub menu", [](eng::World& w) {
            w.create("EventManager").add_component<EventManager>();
        });
        // Holds an object but no hub, so a hub found after loading this scene must have been
        // carried over.
        world().scenes().add(91, "elsewhere", [](eng::World& w) { w.create("thing"); });
    }
    // Walks the objects instead of asking Instance, which can name one hub at most and would hide
    // a duplicate.
    int hubs() {
        int n = 0;
        world().for_each_object([&](eng::GameObject& o) {
            if (o.get_component<EventManager>()) ++n;
        });
        return n;
    }
};

TEST_F(HubAcrossScenes, OneHubSurvivesLoadsAndKeepsItsListeners) {
    // Checked before any load: Instance is static, so a hub left by an earlier test in the same
    // process would show up here.
    EXPECT_FALSE(EventManager::Instance) << "no hub left over from another world";
    ASSERT_TRUE(load_scene(90));
    step();
    EventManager* first = EventManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // A plain function, because an Ear made in this scene would be freed by the next load and
    // could not show that the list was kept.
    first->Missile_Destoyed_Event.add(&plain_listener);

    ASSERT_TRUE(load_scene(91));
    step();
    EXPECT_EQ(EventManager::Instance.get(), first) << "kept across the load";
    ASSERT_TRUE(load_scene(90));  // the menu again brings a second hub
    // A destroyed object is freed during a step, so the hubs are counted after one.
    step();
    EXPECT_EQ(hubs(), 1);
    EXPECT_EQ(EventManager::Instance.get(), first);
    // One call and no more: the second hub neither replaced the first nor emptied or doubled its
    // list.
    EXPECT_EQ(raise(first->Missile_Destoyed_Event), (V{"fn"}));

    // A hub created by hand in the same scene removes itself the same way.
    world().create("stray hub").add_component<EventManager>();
    step();
    EXPECT_EQ(hubs(), 1);
    EXPECT_EQ(EventManager::Instance.get(), first);
}

TEST_F(EventHubTest, EachRaiseOperationCallsOnlyItsOwnEvent) {
    EventManager& hub = world().create("hub").add_component<EventManager>();
    // Row i here must match row i in fires. A new event needs a line in both tables and a higher
    // count in both loops below.
    GameEvent EventManager::*events[] = {
        &EventManager::Missile_Destoyed_Event,     &EventManager::Bomb_Destoyed_Event,
        &EventManager::Bomber_Destoyed_Event,      &EventManager::MissileJet_Destoyed_Event,
        &EventManager::NukeBomber_Destoyed_Event,  &EventManager::NukeBomb_Destoyed_Event,
        &EventManager::Building_Camera_Shake_Event, &EventManager::Nuke_Camera_Shake_Event,
    };
    using Fire = void (*)(EventManager&);
    const Fire fires[] = {
        [](EventManager& h) { h.FireMissileDestroyedEvent(); },
        [](EventManager& h) { h.FireBombDestroyedEvent(); },
        [](EventManager& h) { h.FireBomberDestroyedEvent(); },
        [](EventManager& h) { h.FireMissileJetDestroyedEvent(); },
        [](EventManager& h) { h.FireNukeBomberDestroyedEvent(); },
        [](EventManager& h) { h.FireNukeBombDestroyedEvent(); },
        [](EventManager& h) { h.FireBuildingCameraShakeEvent(); },
        [](EventManager& h) { h.FireNukeCameraShakeEvent(); },
    };
    std::vector<Ear*> ears;
    for (int i = 0; i < 8; ++i) {
        ears.push_back(&ear("e" + std::to_string(i)));
        (hub.*events[i]).add<&Ear::Heard>(*ears.back());
    }
    // One ear sits on each event, so a raise must log exactly one name. For i = 2 the bomber call
    // must give "e2"; a call wired to the wrong event gives another name, and one that raises two
    // events gives two.
    for (int i = 0; i < 8; ++i) {
        g_heard.clear();
        fires[i](hub);
        EXPECT_EQ(g_heard, (V{"e" + std::to_string(i)}));
    }
}

// --- camera shakes ---

class ShakeTest : public EventHubTest {
protected:
    eng::GameObject* cam = nullptr;
    CameraShaker* shaker = nullptr;
    EventManager* hub = nullptr;
    // Away from the origin on all three axes, so a shake that settles at zero instead of where it
    // began is caught.
    const eng::Vec3 rest{3, 4, -10};

    void SetUp() override {
        EventHubTest::SetUp();
        // Made before the shaker, which subscribes to the hub. Tests raise events right after
        // SetUp with no step between, so the subscription must be in place by then.
        hub = &world().create("hub").add_component<EventManager>();
        cam = &world().create("camera");
        cam->transform().set_local_position(rest);
        shaker = &world().create("shaker").add_component<CameraShaker>();
        // Set after the component exists, so the shaker has to look its camera up later than its
        // own creation.
        shaker->_camera = cam;
    }
    float off() const { return (cam->transform().local_position() - rest).length(); }
    bool at_rest() const { return off() < 1e-5f; }
    // Counts the tweens of the whole world, camera pans included, so 1 after a shake means that
    // nothing else is running.
    size_t tweens() { return world().tweens().active_count(); }
    // Steps until the shake has ended; returns the game seconds it took. (A yoyo shake passes
    // the rest point between its plays, so the end is the shake's own.)
    float seconds_to_rest(float limit = 5) {
        // Game time, so the result scales with the time scale. The limit ends the wait for a shake
        // that does not finish, and the caller's check on the seconds then fails.
        double t0 = world().time();
        step();
        while (tweens() > 0 && world().time() - t0 < limit) step();
        EXPECT_TRUE(at_rest());
        return float(world().time() - t0);
    }
};

TEST_F(ShakeTest, BuildingShakeIsShortAndStaysInsideItsStrength) {
    hub->FireBuildingCameraShakeEvent();
    float max_x = 0, max_y = 0;
    bool moved = false;
    // 17 frames of 1/60 s are 0.283 s, just inside the 0.3 s shake. The two steps after the loop
    // bring it to 0.317 s, just past its end.
    for (int i = 0; i < 17; ++i) {
        step();
        eng::Vec3 d = cam->transform().local_position() - rest;
        max_x = std::max(max_x, std::abs(d.x));
        max_y = std::max(max_y, std::abs(d.y));
        EXPECT_FLOAT_EQ(d.z, 0) << "no strength on z";
        moved = moved || off() > 1e-3f;
    }
    EXPECT_TRUE(moved);
    // The strength is 1 on x and 0.1 on y; the small extra allows for float rounding.
    EXPECT_LE(max_x, 1.0f + 1e-4f);
    EXPECT_LE(max_y, 0.1f + 1e-4f);
    step(2);
    EXPECT_TRUE(at_rest()) << "0.3 s and back where it was";
    EXPECT_EQ(tweens(), 0u);
}

TEST_F(ShakeTest, NewShakeCutsTheRunningOneShort) {
    // Two buildings in one frame: the second completes the first and starts again.
    hub->FireBuildingCameraShakeEvent();
    step(6);
    hub->FireBuildingCameraShakeEvent();
    hub->FireBuildingCameraShakeEvent();
    // Shakes that piled up would count 2 or 3 here. The time is then measured from the last raise:
    // a full 0.3 s, not the 0.2 s left of the first shake.
    EXPECT_EQ(tweens(), 1u);
    EXPECT_NEAR(seconds_to_rest(), 0.3f, 0.03f);

    // A nuclear impact during a building shake: the long shake, about 2.4 s.
    hub->FireBuildingCameraShakeEvent();
    step(6);
    hub->FireNukeCameraShakeEvent();
    EXPECT_EQ(tweens(), 1u);
    EXPECT_NEAR(seconds_to_rest(), 2.4f, 0.05f);

    // A building during the long shake cuts it to a short one.
    hub->FireNukeCameraShakeEvent();
    // 1 s into the long shake about 1.4 s remain, so an end after 0.3 s can only come from the
    // short one.
    step_seconds(1.0f);
    EXPECT_FALSE(at_rest());
    hub->FireBuildingCameraShakeEvent();
    EXPECT_NEAR(seconds_to_rest(), 0.3f, 0.03f);
}

TEST_F(ShakeTest, ShakeCompletesTheCameraTweensWithoutTheirCallbacks) {
    for (bool nuke : {false, true}) {
        SCOPED_TRACE(nuke ? "nuclear shake" : "building shake");
        // The first pass leaves the camera 2 units higher, where its pan ended, so each pass
        // starts from rest again.
        cam->transform().set_local_position(rest);
        const eng::Vec3 end = rest + eng::Vec3{0, 2, 0};
        int done = 0;
        eng::Tween pan =
            eng::tween_local_move(cam->transform(), end, 5).on_complete([&] { ++done; });
        // 3 frames are 0.05 s of a 5 s pan. The camera is still close to rest, so finding it at
        // the end afterwards proves a jump.
        step(3);
        nuke ? hub->FireNukeCameraShakeEvent() : hub->FireBuildingCameraShakeEvent();
        EXPECT_FALSE(pan.is_active());
        // Compared exactly and before any step, while the new shake has not yet moved the camera.
        EXPECT_EQ(cam->transform().local_position(), end) << "jumped to its end";
        EXPECT_EQ(done, 0) << "its completion callback never runs";
        EXPECT_EQ(tweens(), 1u) << "only the new shake runs";
        EXPECT_TRUE(step_until([&] { return tweens() == 0; }, 300));
        EXPECT_LT((cam->transform().local_position() - end).length(), 1e-5f)
            << "the shake settles where the pan ended";
        // Asked again after the shake has ended, in case the callback was merely put off.
        EXPECT_EQ(done, 0);
    }
}

TEST_F(ShakeTest, PausedGameFreezesTheShake) {
    hub->FireNukeCameraShakeEvent();
    step(5);
    eng::Vec3 held = cam->transform().local_position();
    eng::Time::set_time_scale(0);
    // 60 frames would be a full second of shaking if the time scale were not 0.
    step(60);
    EXPECT_EQ(cam->transform().local_position(), held);
    // Must come before seconds_to_rest: with game time frozen the shake would not end and its
    // limit would not be reached either.
    eng::Time::set_time_scale(1);
    // The 5 frames before the pause are already used up: 2.4 - 0.083 leaves about 2.317 s.
    EXPECT_NEAR(seconds_to_rest(), 2.4f - 5 / 60.0f, 0.05f);
}

TEST_F(ShakeTest, DisabledShakerDropsExactlyItsTwoHandlers) {
    Ear& other = ear("other");
    // A second listener on both events shows that the shaker takes out its own entries and does
    // not clear the lists.
    hub->Building_Camera_Shake_Event.add<&Ear::Heard>(other);
    hub->Nuke_Camera_Shake_Event.add<&Ear::Other>(other);
    EXPECT_EQ(hub->Building_Camera_Shake_Event.listener_count(), 2u);

    shaker->set_enabled(false);
    EXPECT_EQ(raise(hub->Building_Camera_Shake_Event), (V{"other"}));
    EXPECT_EQ(raise(hub->Nuke_Camera_Shake_Event), (V{"other.other"}));
    step(3);
    EXPECT_TRUE(at_rest());

    shaker->set_enabled(true);
    // Turned on, off and on again: if disabling left an entry behind, the count below would be 3
    // instead of 2.
    shaker->set_enabled(false);
    shaker->set_enabled(true);
    EXPECT_EQ(hub->Building_Camera_Shake_Event.listener_count(), 2u) << "subscribed once";
    hub->FireBuildingCameraShakeEvent();
    step(3);
    EXPECT_FALSE(at_rest());
}

TEST_F(ShakeTest, ShakerGoneWithItsSceneLeavesNothingToCall) {
    // The hub outlives the battle; the shaker's object is freed without a chance to unsubscribe.
    world().dont_destroy_on_load(hub->game_object());
    world().scenes().add(91, "elsewhere", [](eng::World& w) { w.create("thing"); });
    ASSERT_TRUE(load_scene(91));
    step();
    // Read with no raise in between, so a freed listener drops out of the count before the next
    // raise.
    EXPECT_EQ(hub->Building_Camera_Shake_Event.listener_count(), 0u);
    hub->FireBuildingCameraShakeEvent();
    hub->FireNukeCameraShakeEvent();
    step();

    // A shaker without a camera, or with no hub in the run, does nothing.
    CameraShaker& blind = world().create("blind").add_component<CameraShaker>();
    hub->FireBuildingCameraShakeEvent();
    hub->FireNukeCameraShakeEvent();
    step();
    // The blind shaker is still subscribed when the hub goes. Switching it off and on afterwards
    // makes it unsubscribe and subscribe with Instance empty, and getting through that without a
    // crash is the check.
    world().destroy(hub->game_object());
    step();
    EXPECT_FALSE(EventManager::Instance);
    blind.set_enabled(false);
    blind.set_enabled(true);
}

}  // namespace
