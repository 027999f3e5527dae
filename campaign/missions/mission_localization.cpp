#include "campaign/missions/mission_localization.h"

eng::LocalizedText* MissionLocalization::Binding() {
    if (eng::LocalizedText* b = localized_string_mission.get()) return b;
    eng::Text* label = text_component.get();
    if (!label) return nullptr;
    // The binding lives on the label's object, so it listens while the label is live.
    eng::LocalizedText& b =
        eng::LocalizedText::bind(*label, texts::kLevels, sceneLevels_Destroy_missiles);
    localized_string_mission = eng::Ref<eng::LocalizedText>(&b);
    return &b;
}

std::string_view MissionLocalization::EntryOf(int mission_id) const {
    switch (mission_id) {
        case 0: return sceneLevels_Destroy_missiles;
        case 1: return sceneLevels_Destroy_bombs;
        case 2: return sceneLevels_Destroy_bomber;
        case 3: return sceneLevels_Destroy_missile_jet;
        case 4: return sceneLevels_Destroy_nuclear_bomber;
        case 5: return sceneLevels_Destroy_nuclear_bomb;
        default: return {};
    }
}

void MissionLocalization::on_enable() { Binding(); }

void MissionLocalization::ChangeMission(std::string_view mission_key) {
    eng::LocalizedText* b = Binding();
    if (mission_key.empty()) {
        // A language change must not bring back the description of the slot's last mission.
        if (b) b->set_enabled(false);
        UpdateString({});
        return;
    }
    if (!b) return;
    const bool was_blank = !b->enabled();
    b->set_enabled(true);
    b->set_entry(texts::kLevels, mission_key);
    if (was_blank) b->refresh();  // the same entry as before the blank shows again
}

void MissionLocalization::UpdateString(std::string_view translatedValue) {
    if (eng::Text* label = text_component.get()) label->set_text(translatedValue);
}
