/*
 * Looks up an enemy's maximum power by id and plays a button's click sound; the two functions
 * share no state.
 */
#include "battle/shared/campaign_values.h"

#include "battle/shared/ids.h"
#include "engine/core/audio_source.h"

// Ids must match exactly, case included: "usa" gives 0, so a caller dividing by the result has to
// allow for zero.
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

bool play_click(const eng::Ref<eng::GameObject>& sound) {
    eng::GameObject* obj = sound.get();
    if (!obj) return false;
    auto* source = obj->get_component<eng::AudioSource>();
    if (!source) return false;
    source->play();
    return true;
}
