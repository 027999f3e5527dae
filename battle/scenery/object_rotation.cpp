#include "battle/scenery/object_rotation.h"

#include "engine/core/tween.h"

void ObjectRotation::start() {
    eng::GameObject* obj = rotaryObject.get();
    if (!obj) return;
    // Half a turn about local y every 0.3 s, each play continuing from the last.
    eng::tween_local_rotate(obj->transform(), {0, 180, 0}, 0.3f, eng::RotateMode::LocalAxisAdd)
        .ease(eng::Ease::Linear)
        .loops(-1, eng::LoopType::Incremental);
}
