#pragma once
// A diamond chest panel as the menu screens lay it out: hidden until a reward, a chest image with
// its sound, the reward text and the two particle effects; and a fixture whose cases can start
// again from an empty profile.
#include <filesystem>

#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/particles.h"
#include "engine/core/transform.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace testing_support {

struct ChestPanel {
    static constexpr const char* kClosed = "ui/card";
    static constexpr const char* kOpen = "ui/icon_diamond";

    eng::GameObject* panel = nullptr;
    eng::Image* chest = nullptr;
    eng::AudioSource* sound = nullptr;
    eng::Text* text = nullptr;
    eng::ParticleSystem* glow = nullptr;
    eng::ParticleSystem* burst = nullptr;

    static ChestPanel make(eng::World& w) {
        namespace ui = eng::ui;
        ChestPanel c;
        eng::GameObject& canvas = ui::make_canvas(w, "ChestCanvas", 10);
        c.panel = &ui::make_group(canvas, "chest_and_particles", ui::fill());
        eng::GameObject& chest =
            ui::make_image(*c.panel, "Chest", ui::at(ui::kCenter, {}, {200, 200}), kClosed);
        c.chest = chest.get_component<eng::Image>();
        c.sound = &chest.add_component<eng::AudioSource>("level_up");
        c.text = ui::make_text(*c.panel, "RewardText", ui::at(ui::kCenter, {0, 150}, {400, 80}), "")
                     .get_component<eng::Text>();
        for (auto* fx : {&c.glow, &c.burst}) {
            eng::GameObject& o = w.create(fx == &c.glow ? "Glow" : "Burst", &c.panel->transform());
            *fx = &o.add_component<eng::ParticleSystem>();
            (*fx)->play_on_awake = false;
        }
        c.burst->looping = false;
        c.panel->set_active(false);
        return c;
    }

    bool shown() const { return panel->active_self(); }
    float chest_angle() const { return chest->transform().local_euler().z; }
};

class ProfileCasesTest : public HeadlessTest {
protected:
    // Starts again on a profile that holds nothing, as a new install would (class-wide values
    // stay: the screens under test load their own).
    void fresh_profile() {
        eng::prefs().close();
        for (const auto& e : std::filesystem::directory_iterator(data_dir())) {
            if (e.path().filename().string().starts_with("profile."))
                std::filesystem::remove(e.path());
        }
        restart();
    }
};

}  // namespace testing_support
