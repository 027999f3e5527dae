#pragma once
// The wiring every scene builder repeats: the main camera, sprites and sounds on objects, and
// buttons that click before they act. Scenes are laid out in world units (the camera shows 40
// units from bottom to top) and UI in the canvas's 1280x720 reference pixels.
#include <utility>

#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/ui/ui.h"

namespace eng {
class Camera;
class World;
}  // namespace eng

namespace scenes::kit {

// Half the view's height in world units: every scene shows the same 40 units.
inline constexpr float kViewHalfHeight = 20.0f;

// "Main Camera", tagged so screen-to-world and visibility find it, 10 units in front of the scene.
eng::Camera& main_camera(eng::World& w, eng::Color background);

eng::SpriteRenderer& sprite(eng::GameObject& obj, const char* name, eng::Vec2 size, int order);

// A sound source that waits to be played (or plays each time its object is enabled).
eng::AudioSource& sound(eng::GameObject& obj, const char* clip, bool on_enable = false);

// An image that lets presses through to the button under it.
eng::Image& icon(eng::GameObject& parent, const char* name, const eng::ui::Place& p,
                 const char* art);

// The button plays its own click before whatever its other listeners do.
void with_click(eng::GameObject& button, const char* clip = "click");

// Calls handler(component) on a click for as long as the component lives.
template <class C, class F>
void on_click(eng::GameObject& button, C& component, F handler) {
    eng::Ref<C> ref(&component);
    button.get_component<eng::Button>()->on_click.add_listener([ref, handler] {
        if (C* c = ref.get()) handler(*c);
    });
}

}  // namespace scenes::kit
