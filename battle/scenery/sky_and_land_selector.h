#pragma once
// Chooses the battle's look: sky tint, falling snow and one of three grounds, by winter theme,
// level and scene.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class SkyAndLandSelector : public eng::Component {
public:
    eng::Ref<eng::GameObject> sky;   // drawn by a SpriteRenderer, whose tint is set
    eng::Ref<eng::GameObject> snow;  // the snowfall
    // Grounds: [0] normal, [1] every fifth level, [2] winter.
    std::vector<eng::Ref<eng::GameObject>> lands;
    int levelBeingPlayed = 0;        // copy of GM::levelBeingPlayed

    void start() override;

private:
    void show_land(int index);
    void tint_sky(const char* hex);
    void set_snow(bool on);
};
