#pragma once
// An explosion object: plays its own sound and removes itself after its 1.3 s life.
#include "engine/core/component.h"

class MissileExplosion : public eng::Component {
public:
    void start() override;
};
