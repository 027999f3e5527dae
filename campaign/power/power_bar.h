#pragma once
// The enemy power bars. For now only the enemies' maximum power, fixed for the run, which the
// battle's bookkeeping lowers the stored power from.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/static_reset.h"

class PowerBar : public eng::Component {
public:
    static inline float Rage_maxXP = 200000.0f;
    static inline float USAEnemy_maxPower = 700000.0f;
    static inline float RussiaEnemy_maxPower = 1000000.0f;
    static inline float IsraelEnemy_maxPower = 400000.0f;
    static inline float ChinaEnemy_maxPower = 600000.0f;
    static inline float UkraineEnemy_maxPower = 6000000.0f;
    static inline float DPRKEnemy_maxPower = 8000000.0f;
    static inline float IranEnemy_maxPower = 10000000.0f;
    static inline eng::StaticReset launch_values{
        Rage_maxXP, USAEnemy_maxPower, RussiaEnemy_maxPower, IsraelEnemy_maxPower,
        ChinaEnemy_maxPower, UkraineEnemy_maxPower, DPRKEnemy_maxPower, IranEnemy_maxPower};

    // The maximum power of a nation by its id ("USA"...), or of the Rage enemy for "Rage";
    // 0 for any other text.
    static float max_power(std::string_view nation_id);
};
