#include "battle/hud/buy_ammo.h"

#include <array>
#include <string>

#include "battle/director/gm.h"
#include "game/profile.h"
#include "engine/core/audio_source.h"
#include "engine/base/format.h"
#include "engine/core/ui/localized_text.h"
#include "game/texts.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/ui_build.h"
#include "engine/prefs/pref_store.h"

namespace {

constexpr int kDefaultAmount = 50;
constexpr int kPriceStep = 1000;
constexpr int kLastRaisedPrice = 10000;  // a price up to this still rises; 11000 is the top

struct Load {
    std::string_view weapon;
    int amount;
};
constexpr std::array<Load, 18> kLoads = {{
    {"Avenger", 40},     {"Strela10", 40}, {"Tunguska", 40},  {"TorM2E", 40},
    {"Iron_Dome", 40},   {"Gepard", 40},   {"Skyranger35", 40},
    {"Akash", 18},
    {"PantsirS2", 36},   {"S400", 36},     {"NASAMS", 36},    {"HQ9", 36},
    {"Arrow3", 36},      {"OSA", 36},
    {"Patriot", 32},     {"Starstreak", 32}, {"Bavar373", 32},
    {"M163_Vulcan", 400},
}};  // every other weapon takes the default load

}  // namespace

int BuyAmmo::AmountFor(std::string_view weapon_id) {
    for (const Load& l : kLoads)
        if (l.weapon == weapon_id) return l.amount;
    return kDefaultAmount;
}

std::string BuyAmmo::Caption(int cost) { return "AMMO $" + eng::format_n0(cost); }

void BuyAmmo::start() { show_price(); }

void BuyAmmo::show_price() {
    if (!caption) caption = eng::ui::label_of(game_object());
    eng::Text* label = caption.get();
    if (!label) return;
    // A caption bound to the tables keeps the price as its argument, so a change of language
    // shows the price of the next purchase, not the one the scene started with.
    if (auto* bound = label->game_object().get_component<eng::LocalizedText>())
        bound->set_arg(texts::arg::kPrice, eng::format_n0(ammo_cost));
    else
        label->set_text(Caption(ammo_cost));
}

void BuyAmmo::Buy_Ammo() {
    if (auto* sound = game_object().get_component<eng::AudioSource>()) sound->play();

    if (GM::Cash < ammo_cost) return;

    std::string weapon = profile::get(keys::EquippedWeapon);
    // One purchase waits at a time: a second one before the weapon's next frame replaces it.
    extra_Ammo = float(AmountFor(weapon));
    GM::Cash -= ammo_cost;
    if (ammo_cost <= kLastRaisedPrice) ammo_cost += kPriceStep;
    show_price();
}
