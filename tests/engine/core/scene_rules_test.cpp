// Managers kept across loads keep their first instance; unset references are reported once.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/scene_rules.h"
#include "engine/core/world.h"

namespace {

using namespace eng;

// Loads small scenes and steps frames to check two rules: a manager kept across loads stays the
// first one made, and a component with an unset reference skips its work after a single warning.
// The components pass themselves to the rule functions from awake or update and record the outcome
// in plain fields, which the tests read after loading or stepping.
class Manager : public Component {
public:
    static inline Ref<Manager> Instance;
    bool kept = false;
    void awake() override { kept = keep_first_instance(*this, Instance); }
};

class TaggedManager : public Component {
public:
    bool kept = false;
    void awake() override { kept = keep_first_tagged(*this, "GPGSManager"); }
};

class NeedsTarget : public Component {
public:
    Ref<GameObject> target;
    int runs = 0;
    void update() override {
        if (!require_set(*this, target, "NeedsTarget", "target")) return;
        ++runs;
    }
};

class SceneRules : public ::testing::Test {
protected:
    void SetUp() override {
        // The static reference and the record of warnings given outlive a test's World, so both
        // are cleared first; a leftover would change the next test's result.
        Manager::Instance = nullptr;
        reset_unset_warnings();
        world.scenes().add(0, "menu", [](World& w) {
            w.create("Manager").add_component<Manager>();
            GameObject& t = w.create("Services");
            t.set_tag("GPGSManager");
            t.add_component<TaggedManager>();
        });
        world.scenes().add(1, "levels", [](World& w) { w.create("Other"); });
    }
    World world;
    void frame() { world.step_frame(0.02f); }
};

TEST_F(SceneRules, FirstManagerSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    world.load_scene_now(0);
    Manager* first = Manager::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->kept);
    world.load_scene_now(1);
    world.load_scene_now(0);  // the menu again brings a second copy of each
    // Removal may wait for the end of a frame, so the copies are counted only after one has run.
    frame();
    EXPECT_EQ(Manager::Instance.get(), first);
    EXPECT_EQ(world.find_all_with_tag("GPGSManager").size(), 1u);
    EXPECT_TRUE(Manager::Instance->game_object().kept_across_loads());
}

TEST_F(SceneRules, UnsetReferenceWarnsOncePerFieldAndTheComponentDoesNothing) {
    log::Capture capture;
    GameObject& a = world.create("A");
    auto& na = a.add_component<NeedsTarget>();
    world.create("B").add_component<NeedsTarget>();
    for (int i = 0; i < 5; ++i) frame();
    int warnings = 0;
    for (const auto& line : capture.lines())
        if (line.level == log::Level::Warning &&
            line.text.find("NeedsTarget.target is not set") != std::string::npos)
            ++warnings;
    // Two components over five frames make ten failed checks but one warning: it is counted by
    // class and field name, not by object.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(na.runs, 0);
    na.target = &a;
    frame();
    EXPECT_EQ(na.runs, 1);
}

}  // namespace
