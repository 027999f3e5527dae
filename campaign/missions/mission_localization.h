#pragma once
// The localised description of a mission slot. The board points it at the entry of the slot's
// mission kind; the label then shows that entry in the current language and follows every
// change of entry or language while the label is live.
//
// Scene wiring: text_component, the label written (usually on this object).
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/localized_text.h"
#include "game/texts.h"

class MissionLocalization : public eng::Component {
public:
    eng::Ref<eng::Text> text_component;
    // The label's binding to table "sceneLevels", made on the first enable (or the first change
    // of mission) with the missiles' entry.
    eng::Ref<eng::LocalizedText> localized_string_mission;

    // The six entries, by kind.
    std::string_view sceneLevels_Destroy_missiles = texts::missions::kDestroyMissiles;
    std::string_view sceneLevels_Destroy_bombs = texts::missions::kDestroyBombs;
    std::string_view sceneLevels_Destroy_bomber = texts::missions::kDestroyBomber;
    std::string_view sceneLevels_Destroy_missile_jet = texts::missions::kDestroyMissileJet;
    std::string_view sceneLevels_Destroy_nuclear_bomber = texts::missions::kDestroyNuclearBomber;
    std::string_view sceneLevels_Destroy_nuclear_bomb = texts::missions::kDestroyNuclearBomb;

    // The entry of a mission kind (0 to 5); empty for any other id.
    std::string_view EntryOf(int mission_id) const;

    // Shows this entry of "sceneLevels". An empty key is a slot without a known mission: the label
    // is emptied and stops following the language until a mission is shown again.
    void ChangeMission(std::string_view mission_key);
    // Puts a translated text into the label.
    void UpdateString(std::string_view translatedValue);

    void on_enable() override;

private:
    eng::LocalizedText* Binding();
};
