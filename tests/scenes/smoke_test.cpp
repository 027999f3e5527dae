// Every registered scene, as a player meets it: it loads by its build index, runs a second, and
// every button it shows, and every button those taps show in turn, is tapped. A logged error
// anywhere, or a button that shows but has nobody listening to its clicks, fails the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/ui_rect.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

constexpr int kSettleFrames = 60;     // a second before the first tap
constexpr int kAfterTapFrames = 120;  // a button's scene load runs on a short real-time delay

// Buttons known to show with nothing bound yet, as "scene/button", each waiting for the part of
// the game that answers it. Remove an entry once its button is bound: the test says when.
const std::vector<std::string> kKnownUnbound = {
};

// An active button, by name and by its rank among the active buttons of that name.
struct ButtonKey {
    std::string name;
    int rank = 0;
};

std::string describe(const ButtonKey& key) {
    return "'" + key.name + "'" + (key.rank ? " #" + std::to_string(key.rank + 1) : "");
}

class SceneSmoke : public testing_support::HeadlessTest, public testing::WithParamInterface<int> {
protected:
    // A fresh launch entering the scene the way its way in leaves things (a level button starts
    // a battle at its level), settled for a second.
    void enter() {
        play_level_one();
        ASSERT_TRUE(load_scene(GetParam()));
        step(kSettleFrames);
    }
    void relaunch_and_enter() {
        TearDown();
        SetUp();
        enter();
    }

    std::vector<eng::Button*> active_buttons() {
        std::vector<eng::Button*> out;
        world().for_each_object([&](eng::GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            if (auto* b = o.get_component<eng::Button>(); b && b->enabled()) out.push_back(b);
        });
        return out;
    }

    static std::vector<ButtonKey> keys(const std::vector<eng::Button*>& buttons) {
        std::vector<ButtonKey> out;
        for (eng::Button* b : buttons) {
            ButtonKey k{b->game_object().name(), 0};
            for (const ButtonKey& e : out) k.rank += e.name == k.name ? 1 : 0;
            out.push_back(k);
        }
        return out;
    }

    eng::Button* find(const ButtonKey& key) {
        int rank = 0;
        for (eng::Button* b : active_buttons()) {
            if (b->game_object().name() != key.name) continue;
            if (rank++ == key.rank) return b;
        }
        return nullptr;
    }

    // Taps the button's centre as a player would; when something covers it, clicks it from code
    // so its listeners still run.
    void tap_button(eng::Button& button) {
        eng::Ref<eng::GameObject> obj(button.game_object());
        if (auto* rect = button.game_object().get_component<eng::UiRect>()) {
            const eng::Rect r = rect->screen_rect();
            world().input().set_last_clicked_control({});
            tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
            step();
            if (world().input().last_clicked_control() == obj) return;
        }
        if (obj) button.click();
    }
};

TEST_P(SceneSmoke, LoadsRunsAndEveryShownButtonAnswersATap) {
    if (!world().scenes().find(GetParam()))
        GTEST_SKIP() << "no scene at build index " << GetParam() << " yet";
    eng::log::Capture log;
    enter();
    const std::string scene = world().active_scene_name();
    std::vector<ButtonKey> seen;  // every button met so far, checked once

    // Checks the listeners of the shown buttons not met yet and returns them.
    auto meet = [&](const std::string& via) {
        std::vector<ButtonKey> met;
        const std::vector<eng::Button*> shown = active_buttons();
        const std::vector<ButtonKey> shown_keys = keys(shown);
        for (size_t i = 0; i < shown.size(); ++i) {
            const ButtonKey& k = shown_keys[i];
            auto same = [&](const ButtonKey& e) { return e.name == k.name && e.rank == k.rank; };
            if (std::any_of(seen.begin(), seen.end(), same)) continue;
            seen.push_back(k);
            met.push_back(k);
            const std::string id = scene + "/" + k.name;
            const bool known = std::count(kKnownUnbound.begin(), kKnownUnbound.end(), id) > 0;
            const bool bound = shown[i]->on_click.listener_count() > 0;
            if (known) {
                EXPECT_FALSE(bound) << id << " is bound now: take it off kKnownUnbound";
            } else {
                EXPECT_TRUE(bound) << scene << ": button " << describe(k) << via
                                   << " shows but nothing listens to its clicks";
            }
        }
        return met;
    };

    // Every button on a fresh launch into the scene (a tap may pause, pay or load another
    // scene), and then every button that tap showed in the same scene (the pause panel's).
    std::vector<std::vector<ButtonKey>> paths;
    for (const ButtonKey& k : meet("")) paths.push_back({k});
    for (size_t p = 0; p < paths.size(); ++p) {
        std::string trace = scene;
        for (const ButtonKey& k : paths[p]) trace += " > " + describe(k);
        SCOPED_TRACE(trace);
        if (p > 0) relaunch_and_enter();
        bool reached = true;
        for (const ButtonKey& k : paths[p]) {
            eng::Button* button = find(k);
            if (!button) {
                ADD_FAILURE() << "button " << describe(k) << " is not there on the same way in";
                reached = false;
                break;
            }
            tap_button(*button);
            step(kAfterTapFrames);
        }
        if (!reached || paths[p].size() > 1 || world().active_scene_name() != scene) continue;
        for (const ButtonKey& k : meet(" (after " + describe(paths[p][0]) + ")")) {
            paths.push_back({paths[p][0], k});
        }
    }

    std::string errors;
    for (const eng::log::Line& line : log.lines())
        if (line.level == eng::log::Level::Error) errors += "\n  " + line.text;
    EXPECT_TRUE(errors.empty()) << scene << " logged errors:" << errors;
}

INSTANTIATE_TEST_SUITE_P(EveryBuildIndex, SceneSmoke, testing::Range(0, ids::scene::kCount),
                         [](const testing::TestParamInfo<int>& info) {
                             std::string name(ids::scene::name(info.param));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return std::to_string(info.param) + "_" + name;
                         });

}  // namespace
