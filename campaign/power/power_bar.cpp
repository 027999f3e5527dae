#include "campaign/power/power_bar.h"

#include "game/ids.h"

float PowerBar::max_power(std::string_view nation_id) {
    if (nation_id == "USA") return USAEnemy_maxPower;
    if (nation_id == "Russia") return RussiaEnemy_maxPower;
    if (nation_id == "Israel") return IsraelEnemy_maxPower;
    if (nation_id == "China") return ChinaEnemy_maxPower;
    if (nation_id == "Ukraine") return UkraineEnemy_maxPower;
    if (nation_id == "DPRK") return DPRKEnemy_maxPower;
    if (nation_id == "Iran") return IranEnemy_maxPower;
    if (nation_id == ids::kRage) return Rage_maxXP;
    return 0.0f;
}
