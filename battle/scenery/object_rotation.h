#pragma once
// Spins a decoration about its local vertical axis for ever.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class ObjectRotation : public eng::Component {
public:
    eng::Ref<eng::GameObject> rotaryObject;  // may be empty

    void start() override;
};
