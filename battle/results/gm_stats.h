#pragma once
// The results screen ("MissionStats"): pays the battle into the wallet once, adds the battle's
// kills to the lifetime counters, starts a cloud save and keeps the wallet stored every frame.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"

class GPGSManager;
namespace eng { class GameObject; class Report; }

class GMstats : public eng::Component {
public:
    static inline int cash = 0;  // the battle's cash as paid (doubled GM.Cash)
    static inline bool isDoubleCashAvailable = false;
    static inline eng::StaticReset launch_values{cash, isDoubleCashAvailable};

    eng::Ref<GPGSManager> gPGSManager;  // found by tag "GPGSManager" when created
    eng::Ref<eng::Text> xp;
    eng::Ref<eng::GameObject> missionfail, missioncomplete, mission_over;  // inactive in the scene
    eng::Ref<eng::GameObject> xp_double, cash_double;                    // badges, inactive
    eng::Ref<eng::Button> doubleCash;
    eng::Ref<eng::GameObject> noInternet;  // kept hidden

    void awake() override;
    void start() override;
    void update() override;

    // For the run report: the wallet and the four lifetime counters, under their stored keys.
    static void WriteReport(eng::Report& report);

private:
    std::int64_t storedCash_ = 0;  // the amount "MyCash" holds, as last read or stored here
};
