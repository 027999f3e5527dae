// The headless harness itself: scenes load, buttons are clicked as a player would, and the
// profile survives a restart.
#include <gtest/gtest.h>

#include "engine/core/ui/ui.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace {

using testing_support::HeadlessTest;

class Harness : public HeadlessTest {};

TEST_F(Harness, ClicksButtonsAndKeepsTheProfileAcrossRestart) {
    ASSERT_TRUE(load_scene(0));
    EXPECT_EQ(world().active_scene_name(), "menu");
    EXPECT_FALSE(load_scene(99));

    // A button of the test's own, clear of the menu's.
    eng::GameObject& canvas = eng::ui::make_canvas(world(), "TestCanvas");
    eng::GameObject& play =
        eng::ui::make_button(canvas, "TestButton", "Test", eng::ui::at(eng::ui::kCenter, {0, 0}, {200, 80}));
    int clicks = 0;
    play.get_component<eng::Button>()->on_click.add_listener([&] {
        ++clicks;
        eng::prefs().set_int("clicks", clicks);
    });
    step();
    ASSERT_TRUE(click_button("TestButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(click_button("NoSuchButton"));

    restart();
    EXPECT_EQ(eng::prefs().get_int("clicks"), 1);
}

}  // namespace
