#pragma once
// The seven nations' level-select screens. Each opens the levels the player has reached and greys
// out the rest; a click on an open level hands the level and its waves to the battle director and
// loads the nation's battle. The shared body is levels::LevelSelect; each nation is its own
// component with the numbers of its row.
//
// Scene wiring: Levelbuttons, one button per level in level order, each button's click bound to
// the screen's load operation. Where the screen holds a briefing, the briefing index for this
// visit is chosen in awake, so the briefing (which starts typing in its start) types it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui/controls.h"
#include "game/ids.h"

namespace levels {

// Waves of level L: L + low for levels 1 to 10, L + mid for 11 to 20, L + high from 21 on.
struct LevelSelectRow {
    const ids::Nation* nation;  // levels-reached key and battle scene
    int waves_low;
    int waves_mid;
    int waves_high;
    bool sets_briefing_index;  // Ukraine and DPRK leave the briefing index as it was
};

int waves(const LevelSelectRow& row, int level);

class LevelSelect : public eng::Component {
public:
    static constexpr eng::Color kLockedColor{0.5f, 0.5f, 0.5f, 1};

    std::vector<eng::Ref<eng::Button>> Levelbuttons;

    const LevelSelectRow& row() const { return *row_; }

    void awake() override;  // reads the levels reached; the briefing index
    void start() override;  // locks the levels beyond the levels reached

protected:
    explicit LevelSelect(const LevelSelectRow& row) : row_(&row) {}
    // The click of any level button: the clicked one is the UI's last clicked control.
    void LoadMission();

private:
    const LevelSelectRow* row_;
    int levelReached_ = 1;
};

}  // namespace levels

class USlevelbuttonM final : public levels::LevelSelect {
public:
    USlevelbuttonM();
    void LoadUSAMission() { LoadMission(); }
};

class RussialevelbuttonM final : public levels::LevelSelect {
public:
    RussialevelbuttonM();
    void LoadRussiaMission() { LoadMission(); }
};

class IsraellevelbuttonM final : public levels::LevelSelect {
public:
    IsraellevelbuttonM();
    void LoadIsraelMission() { LoadMission(); }
};

class ChinalevelbuttonM final : public levels::LevelSelect {
public:
    ChinalevelbuttonM();
    void LoadChinaMission() { LoadMission(); }
};

class UkrainelevelbuttonM final : public levels::LevelSelect {
public:
    UkrainelevelbuttonM();
    void LoadUkraineMission() { LoadMission(); }
};

class DPRKlevelbuttonM final : public levels::LevelSelect {
public:
    DPRKlevelbuttonM();
    void LoadDPRKMission() { LoadMission(); }
};

class IranlevelbuttonM final : public levels::LevelSelect {
public:
    IranlevelbuttonM();
    void LoadIranMission() { LoadMission(); }
};
