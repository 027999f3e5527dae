#pragma once
// Switches on the equipped weapon. Every battle scene holds the weapons as inactive objects; the
// one named by the profile's "equiped_Weapon" is activated when the scene is created.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class DefenseWeaponSpawner : public eng::Component {
public:
    eng::Ref<eng::GameObject> flak88Gun;      // "Flak88Gun"
    eng::Ref<eng::GameObject> M19;            // "M19"
    eng::Ref<eng::GameObject> shilka;         // "Shilka"
    eng::Ref<eng::GameObject> Nike_Hercules;  // "Nike_Hercules"
    eng::Ref<eng::GameObject> avenger;        // "Avenger"
    eng::Ref<eng::GameObject> akash;          // "Akash"
    eng::Ref<eng::GameObject> strela10;       // "Strela10"
    eng::Ref<eng::GameObject> tunguska;       // "Tunguska"
    eng::Ref<eng::GameObject> torM2E;         // "TorM2E"
    eng::Ref<eng::GameObject> pantsirS2;      // "PantsirS2"
    eng::Ref<eng::GameObject> iron_dome;      // "Iron_Dome"
    eng::Ref<eng::GameObject> nasams;         // "NASAMS"
    eng::Ref<eng::GameObject> hq9;            // "HQ9"
    eng::Ref<eng::GameObject> s400;           // "S400"
    eng::Ref<eng::GameObject> patriot;        // "Patriot"
    eng::Ref<eng::GameObject> indian_Shilka;  // "Indian_Shilka"
    eng::Ref<eng::GameObject> starstreak;     // "Starstreak"
    eng::Ref<eng::GameObject> gepard;         // "Gepard"
    eng::Ref<eng::GameObject> irist;          // "IRIST"
    eng::Ref<eng::GameObject> davidSling;     // "DavidSling"
    eng::Ref<eng::GameObject> thaad;          // "THAAD"
    eng::Ref<eng::GameObject> s500;           // "S500"
    eng::Ref<eng::GameObject> m163_Vulcan;    // "M163_Vulcan"
    eng::Ref<eng::GameObject> bavar373;       // "Bavar373"
    eng::Ref<eng::GameObject> arrow3;         // "Arrow3"
    eng::Ref<eng::GameObject> skyranger35;    // "Skyranger35"
    eng::Ref<eng::GameObject> OSA;            // "OSA"

    void awake() override;

    // The field of a weapon id (exact match), or null for an unknown id.
    eng::Ref<eng::GameObject>* weapon_field(std::string_view weapon_id);
};
