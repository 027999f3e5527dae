#pragma once
// Places the city when the battle scene is created: the look of the buildings follows the Rage
// variant, the winter theme and the level.
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class BuildingSpawner : public eng::Component {
public:
    eng::Ref<eng::GameObject> capital;  // protected building, GM::IsCapitalRageMode
    eng::Ref<eng::GameObject> bank;     // protected building, GM::IsBankRageMode
    eng::Ref<eng::GameObject> oil_rig;  // protected building, GM::IsOilRigRageMode
    // Ordinary Rage buildings; one kind is drawn per battle for all 12 other sites.
    std::vector<eng::Ref<eng::GameObject>> rage_buildings;
    // Level buildings: [0] normal, [1] every fifth level, [2] winter.
    std::vector<eng::Ref<eng::GameObject>> building;
    // The 13 building sites, left to right.
    std::vector<eng::Vec3> spawnPosition;

    void awake() override;

private:
    void place(const eng::Ref<eng::GameObject>& tpl, eng::Vec3 at);
};
