#pragma once
// A city building: shielded at start, counts small hits, and falls to a destructive hit once the
// shield is gone, leaving an explosion, a fire and a ruin. The object carries the tag "buildings".
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace eng { class Collider2D; }

class buildings : public eng::Component {
public:
    eng::Ref<eng::GameObject> shield;             // the building's first child, set at start
    eng::Ref<eng::GameObject> buildingExplosion;  // template, spawned at ground level
    eng::Ref<eng::GameObject> fire;               // template, spawned on the ground
    eng::Ref<eng::GameObject> ruin;               // template, takes the building's place
    int bullet_hit_count = 0;                     // enemy bullets and submunitions so far

    void start() override;
    void on_trigger_enter(eng::Collider2D& other) override;

    // Ground height where the explosion is placed, by battle scene.
    static float ground_y_for_scene(const std::string& scene);

private:
    void destroy_building();
};

// Marks the protected building of a Rage battle (capital, bank, oil rig).
class BankOrCapital : public eng::Component {};
