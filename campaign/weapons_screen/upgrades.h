#pragma once
// The weapons screen's panel ("Arsenal"): name, description and three statistic bars of the
// weapon the carousel selects, its price or next upgrade cost, and the two actions on it: buy or
// upgrade (at most three upgrades, each paid in the weapon's currency and raising its three
// statistics by their steps) and equip. It also shows the wallet.
//
// Every payment starts from the wallet as stored ("MyCash", "diamond"), so a payment made
// elsewhere meanwhile (an ad reward) is not undone, and the wallet is stored when a payment
// changes it; the frame step only draws it.
#include <string>
#include <string_view>
#include <vector>

#include "campaign/store/localized_string.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/texts.h"

struct WeaponEntry;

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class Upgrades : public eng::Component {
public:
    static constexpr std::string_view sceneWeapons_Equip = texts::weapons::kEquip;
    static constexpr std::string_view sceneWeapons_Equiped = texts::weapons::kEquiped;

    // Set in the scene; any may be absent.
    eng::Ref<eng::Text> Gcashtext, diamondText;
    eng::Ref<eng::Text> info1_Text, info2_Text, info3_Text;          // statistic labels
    eng::Ref<eng::Image> info1_Bar, info2_Bar, info3_Bar;            // fill 0..1
    eng::Ref<eng::Text> info1_Bar_Text, info2_Bar_Text, info3_Bar_Text;  // value and unit
    eng::Ref<eng::Text> weapon_Name_Text, weapon_info_Text;
    std::vector<std::string> weapon_info;  // the 27 descriptions, by catalogue index
    eng::Ref<eng::Text> upgrade_Cost_Text;
    eng::Ref<eng::GameObject> cash_weapon_cost_image, diamond_weapon_cost_image;
    eng::Ref<eng::Button> equip_Weapon_Btn;
    eng::Ref<eng::Text> Equip_text_component;

    // Share of the remaining gap a bar closes per frame: twice the frame time at the start.
    float lerpSpeed = 0;
    // The selected weapon id, written by the carousel while it is not dragged.
    std::string weapon;
    // The cost and level last read or written by an upgrade.
    int upgrade_Cost = 0;
    int upgrade_Level = 0;
    LocalizedString localized_string_Equip{texts::kWeapons, sceneWeapons_Equip};

    void awake() override;       // fills the panel once
    void start() override;       // bar speed and the wallet as stored
    void update() override;      // wallet texts, panel, equip button
    void on_enable() override;   // the equip label follows its entry and the language
    void on_disable() override;

    void WeaponCheck();
    void BarFiller(eng::Image* bar, float currentRating, float maxRating, eng::Text* bar_Text,
                   std::string_view bar_Text_Unit);
    void BuyOrUpgradeWeapon();
    void EquipWeapon();
    void ChangeEquipText(std::string_view entry);
    void UpdateEquipString(const std::string& translatedValue);

    // The value a bar shows for a statistic: clamped to 0..maxRating and kept to one decimal
    // (halves to even), written with at most 7 significant digits and the unit ("1.8 sec").
    static void BarValueText(float currentRating, float maxRating, std::string_view unit,
                             std::string& out);

private:
    enum class Bought { Always, Yes, No, Other };
    static Bought bought_state(const WeaponEntry& w);
    // Charges the wallet in the weapon's currency; false, with nothing charged, when it holds
    // less. A charge is stored at once.
    static bool pay(const WeaponEntry& w, int amount);
    void show_cost(const WeaponEntry& w, int mode, long long amount);

    std::string bar_text_;  // reused for the bars' value texts
    // What the wallet labels and the cost label show, so they are only re-formatted on a change.
    eng::Ref<eng::Text> shown_cash_label_, shown_diamond_label_, shown_cost_label_;
    long long shown_cash_ = 0;
    int shown_diamond_ = 0;
    int shown_cost_index_ = -1, shown_cost_mode_ = -1;
    long long shown_cost_ = 0;
};
