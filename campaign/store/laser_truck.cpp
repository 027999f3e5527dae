#include "campaign/store/laser_truck.h"

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "game/profile.h"

namespace {
constexpr std::string_view kOwnedText = "\u2714";  // ✔
constexpr std::string_view kPriceText = "1,000,000";
}  // namespace

void LaserTruck::update() {
    isLaserTruckOwned = profile::get(keys::IsLaserTruckOwned);
    if (isLaserTruckOwned == 1) {
        if (eng::GameObject* icon = cash_icon.get()) icon->set_active(false);
        if (eng::Text* t = buyText.get()) t->set_text(kOwnedText);
        if (eng::Button* b = laserTruck.get()) b->interactable = false;
    } else if (isLaserTruckOwned == 0) {
        if (eng::Text* t = buyText.get()) t->set_text(kPriceText);
        if (eng::Button* b = laserTruck.get()) b->interactable = true;
    }
}

void LaserTruck::buy() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    // The truck is bought once: an owned truck is never paid for again, even by a click that
    // lands before this frame's panel update greys the button.
    if (profile::get(keys::IsLaserTruckOwned) == 1) return;
    Gmaster::CashToDecimal();
    if (Gmaster::cash < eng::Money(kPrice)) return;
    profile::set(keys::IsLaserTruckOwned, 1);
    Gmaster::cash = Gmaster::cash - eng::Money(kPrice);
    Gmaster::StoreCash();
}
