/*
 * Drives one material value through two tweens in a row: start runs the first, and its completion
 * callback calls FadeOutSprite for the second.
 */
#include "campaign/menu/radial_mask_shader_controller.h"

#include <string>

#include "engine/core/tween.h"

void RadialMaskShaderController::start() {
    eng::GameObject* image = radialImage.get();
    radialMaterial = image ? image->get_component<eng::SpriteRenderer>() : nullptr;
    eng::SpriteRenderer* material = radialMaterial.get();
    if (!material) return;
    material->set_float(kProperty, 1);
    // The callback holds a Ref instead of this and tests it, as the component may be gone when the
    // tween ends.
    eng::Ref<RadialMaskShaderController> self(this);
    eng::tween_material_float(*material, std::string(kProperty), 0, transitionDuration)
        .on_complete([self] {
            if (RadialMaskShaderController* c = self.get()) c->FadeOutSprite();
        });
}

void RadialMaskShaderController::FadeOutSprite() {
    eng::SpriteRenderer* material = radialMaterial.get();
    if (!material) return;
    material->set_float(kProperty, 0);
    eng::tween_material_float(*material, std::string(kProperty), 2, transitionDuration);
}
