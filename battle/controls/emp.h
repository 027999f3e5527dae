#pragma once
// Switches the scene's EMP field on for 60 s of game time when the EMP reward arrives. The field
// itself (a trigger over the sky on the kill layer) is set up in the scene.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class EMP : public eng::Component {
public:
    eng::Ref<eng::GameObject> emp;  // inactive in the scene

    void update() override;

    // Takes the field down once its time is up.
    eng::Routine FieldTimer(float seconds);

private:
    eng::RoutineId timer_ = 0;
};
