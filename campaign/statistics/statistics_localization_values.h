#pragma once
// Fills the named arguments of a localised statistics text. On the results screen
// ("MissionStats") they are the battle's figures: the cash earned with the level bonus (kept up
// to date, so a doubling by a rewarded ad shows at once), the buildings lost and the kills;
// elsewhere the four lifetime counters. Each is built when the component is enabled.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng { class LocalizedText; }

class StatisticsLocalizationValues : public eng::Component {
public:
    // The localised text whose arguments these are.
    eng::Ref<eng::LocalizedText> localizeStringEvent;

    std::string cash_earned;
    std::string buildings_lost;
    std::string missile_hits;
    std::string bomb_intercepted;
    std::string jets_hits;
    std::string nukes_hits;

    void on_enable() override;
    void update() override;

private:
    void BuildCashEarned();
    void Refresh();

    bool onResults_ = false;
    // The figures cash_earned was last built from.
    std::int64_t builtCash_ = -1, builtLevel_ = -1;
};
