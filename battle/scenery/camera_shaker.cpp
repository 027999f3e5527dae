/*
 * Turns two hub events into shakes of the camera object: enabling subscribes both handlers,
 * disabling removes the same object and method pairs. Each handler checks its camera reference,
 * finishes the tweens already running on it, then starts its own shake.
 */
#include "battle/scenery/camera_shaker.h"

#include "battle/events/event_manager.h"
#include "engine/core/scene_rules.h"
#include "engine/core/tween.h"

// Without a hub at this moment nothing is subscribed, and nothing tries again until the next
// enable.
void CameraShaker::on_enable() {
    if (EventManager* hub = EventManager::Instance.get()) {
        hub->Building_Camera_Shake_Event.add<&CameraShaker::BuildingCameraShake>(*this);
        hub->Nuke_Camera_Shake_Event.add<&CameraShaker::NukeCameraShake>(*this);
    }
}

void CameraShaker::on_disable() {
    if (EventManager* hub = EventManager::Instance.get()) {
        hub->Building_Camera_Shake_Event.remove<&CameraShaker::BuildingCameraShake>(*this);
        hub->Nuke_Camera_Shake_Event.remove<&CameraShaker::NukeCameraShake>(*this);
    }
}

// A new shake first jumps the camera's running tweens to their ends (a running shake back to its
// rest point), without their completion callbacks.
void CameraShaker::BuildingCameraShake() {
    if (!eng::require_set(*this, _camera, "CameraShaker", "_camera")) return;
    eng::GameObject* cam = _camera.get();
    eng::complete_tweens(*cam, false);
    eng::shake_position(cam->transform(), 0.3f, position_strength, 10, 90, true, false);
}

void CameraShaker::NukeCameraShake() {
    if (!eng::require_set(*this, _camera, "CameraShaker", "_camera")) return;
    eng::GameObject* cam = _camera.get();
    eng::complete_tweens(*cam, false);
    // Six passes of 0.4 s make about 2.4 s, against a single 0.3 s for a building.
    eng::shake_position(cam->transform(), 0.4f, nuke_position_strength, 10, 90, true, false)
        .loops(6, eng::LoopType::Yoyo);
}
