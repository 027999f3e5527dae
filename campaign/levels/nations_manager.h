#pragma once
// The nation-select screen's locks: nation buttons 1 to 6 open as the player's level grows.
// The level is read at once and again 2.5 s later, so a level stored meanwhile (a level-up, a
// cloud load) still opens its nations on this visit. A pass never closes a button.
//
// Scene wiring: nationBtns, at least seven buttons each with a text label (its lock); element 0
// is always open and never touched.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/ui/controls.h"

class NationsManager : public eng::Component {
public:
    // Player level at which nationBtns[i] opens; element 0 is not in the list.
    static constexpr std::array<int, 6> kOpensAt = {2, 5, 8, 10, 15, 20};
    static constexpr float kSecondPassDelay = 2.5f;  // game seconds

    std::vector<eng::Ref<eng::Button>> nationBtns;
    int playerlevel = 0;  // the level the last pass read

    void start() override;
    // Waits this many game seconds, then runs one unlock pass.
    eng::Routine UnlockAfter(float delay);

private:
    void UnlockPass();
};
