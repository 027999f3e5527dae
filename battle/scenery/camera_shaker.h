#pragma once
// Shakes the battle camera when a building falls (short) or a nuclear bomb lands (long). Listens
// on the event hub only while enabled, so an unloaded battle leaves no handler behind.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class CameraShaker : public eng::Component {
public:
    eng::Ref<eng::GameObject> _camera;  // the camera object whose local position shakes
    eng::Vec3 position_strength{1, 0.1f, 0};
    eng::Vec3 nuke_position_strength{2, 0.1f, 0};

    void BuildingCameraShake();
    void NukeCameraShake();

    void on_enable() override;
    void on_disable() override;
};
