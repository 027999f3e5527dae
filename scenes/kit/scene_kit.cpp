/*
 * Small builders that add a component, set the few fields scenes care about and return it for
 * further changes; with_click builds on sound and ties the source to the button's click.
 */
#include "scenes/kit/scene_kit.h"

#include "engine/core/camera.h"
#include "engine/core/world.h"

namespace scenes::kit {

using namespace eng;

Camera& main_camera(World& w, Color background) {
    GameObject& cam = w.create("Main Camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position(Vec3{0, 0, -10});
    Camera& camera = cam.add_component<Camera>();
    camera.orthographic_size = kViewHalfHeight;
    camera.background = background;
    return camera;
}

// Returning the renderer lets a caller tint it in the same expression, as the menu backdrop does.
SpriteRenderer& sprite(GameObject& obj, const char* name, Vec2 size, int order) {
    auto& sr = obj.add_component<SpriteRenderer>(name, size);
    sr.sorting_order = order;
    return sr;
}

AudioSource& sound(GameObject& obj, const char* clip, bool on_enable) {
    auto& s = obj.add_component<AudioSource>(clip);
    s.play_on_awake = on_enable;
    return s;
}

Image& icon(GameObject& parent, const char* name, const ui::Place& p, const char* art) {
    Image& img = *ui::make_image(parent, name, p, art).get_component<Image>();
    img.raycast_target = false;
    return img;
}

void with_click(GameObject& button, const char* clip) {
    // The source sits on the button itself. Call this before adding other listeners, so the click
    // sounds before they act.
    Ref<AudioSource> own(&sound(button, clip));
    button.get_component<Button>()->on_click.add_listener([own] {
        if (AudioSource* s = own.get()) s->play();
    });
}

}  // namespace scenes::kit
