#pragma once
// The weekly Rage campaign's ranking screen. For now only its open flag: set by the campaign
// screen, it keeps its last value after that screen is left, so a battle played before any
// campaign screen books no campaign XP.
#include "engine/core/component.h"
#include "engine/core/static_reset.h"

class RageRankingManager : public eng::Component {
public:
    static inline bool hasCampaignStarted = false;
    static inline eng::StaticReset launch_values{hasCampaignStarted};
};
