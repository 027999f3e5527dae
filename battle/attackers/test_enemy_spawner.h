#pragma once
// An endless salvo launcher for a scene without a battle director: the first launcher's eight
// slots, fixed pauses, every missile aimed at one fixed point. Touches no battle state.
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class TestEnemySpawner : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> buildings;  // found by tag at start
    std::vector<eng::Vec2> buildingslocation;           // their positions, same order
    std::vector<eng::Ref<eng::GameObject>> enemyMissile;  // only [0] is fired

    void start() override;

    eng::Routine SpawnEnemymissile1();
};
