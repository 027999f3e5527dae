/*
 * Mirrors the stored turret state and round count into the panel each frame and handles its one
 * buy button. The same click pays diamonds for the turret or cash for rounds, depending on
 * ownership read afresh from the profile.
 */
#include "campaign/store/centurion_manager.h"

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/store/store_manager.h"
#include "engine/base/format.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "game/profile.h"

namespace {
// Written by hand, so it has to change together with kTurretPrice.
constexpr std::string_view kTurretPriceText = "5,000";
}

void CenturionManager::update() {
    IsCenturionOwned = profile::get(keys::IsCenturionOwned);
    ammoCount = profile::get(keys::CenturionAmmo);
    eng::Text* ammo_label = ammoCount_text.get();
    // The label is compared as well as the count, so a newly assigned label is filled even when
    // the count stands still.
    if (ammo_label && (ammo_label != shown_ammo_label_ || ammoCount != shown_ammo_)) {
        ammo_label->set_text(eng::plain_float(ammoCount));
        shown_ammo_ = ammoCount;
    }
    shown_ammo_label_ = ammo_label;

    if (IsCenturionOwned) {
        eng::Image* icon = cost_icon.get();
        if (icon && icon->sprite() != cashIcon) icon->set_sprite(cashIcon);
        if (eng::Text* t = buyText.get()) t->set_text(eng::format_n0(roundsCost));
    } else {
        if (eng::Text* t = buyText.get()) t->set_text(kTurretPriceText);
        if (eng::Button* b = centurion.get()) b->interactable = true;
    }
}

void CenturionManager::buy() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    // From the wallet and the turret's state as stored now.
    StoreManager::ReadStoredWallet();
    IsCenturionOwned = profile::get(keys::IsCenturionOwned);
    ammoCount = profile::get(keys::CenturionAmmo);
    if (StoreManager::diamond >= kTurretPrice && !IsCenturionOwned) {
        StoreManager::diamond -= kTurretPrice;
        profile::write_diamonds(StoreManager::diamond);
        profile::set(keys::IsCenturionOwned, true);
        IsCenturionOwned = true;
        // Ownership has just become true; without this return the same click would go on to buy
        // rounds.
        return;
    }
    // Exactly 2,000,000 is enough: it leaves 0 cash and adds 1,000 rounds.
    if (IsCenturionOwned && Gmaster::cash >= eng::Money(roundsCost)) {
        Gmaster::cash = Gmaster::cash - eng::Money(roundsCost);
        ammoCount += kRoundsPerBatch;
        profile::set(keys::CenturionAmmo, ammoCount);
        Gmaster::StoreCash();
    }
}
