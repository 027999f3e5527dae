#pragma once
// The menu music: one object, tagged in the scene, that lives across scene loads and falls silent
// in the battle scenes. A copy brought by a later menu scene removes itself while another active
// object carries the tag; in a battle scene the music object switches itself off and is removed,
// so the next menu scene's own object survives and plays.
#include <string_view>

#include "engine/core/component.h"

class Bgmusic : public eng::Component {
public:
    // The scenes the music falls silent in.
    static bool IsBattleScene(std::string_view scene_name);

    void awake() override;
    void update() override;

private:
    int checked_scene_ = -1;  // build index whose name was last compared
};
