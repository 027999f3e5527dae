#pragma once
// The fallen building's picture breaking apart: carried by the debris inside each building's
// ruin, drawn with that building's picture. Before its first frame it shatters the picture and
// has the scene's explosion force throw the fragments out from where the building stood.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sprite_fracture.h"

class ExplodeBuilding : public eng::Component {
public:
    eng::Ref<eng::SpriteFracture> _explodable;  // the fracture of this same object, set at start

    void start() override;
};
