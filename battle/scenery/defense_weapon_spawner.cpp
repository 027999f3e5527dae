/*
 * Finds the object for the profile's equipped weapon id through a table of member pointers and
 * activates it once, at creation. The id's index in the shared weapon list doubles as the table
 * index, so both must keep the same order.
 */
#include "battle/scenery/defense_weapon_spawner.h"

#include <array>
#include <string>
#include <utility>

#include "game/ids.h"
#include "game/profile.h"
#include "engine/prefs/pref_store.h"
#include "weapons/frame/weapon_log.h"

namespace {
using Field = eng::Ref<eng::GameObject> DefenseWeaponSpawner::*;
using W = DefenseWeaponSpawner;

// The weapon objects in the carousel's order (ids::kWeapons).
constexpr std::array<Field, ids::kWeaponCount> kFields = {
    &W::flak88Gun, &W::M19,        &W::shilka,     &W::Nike_Hercules, &W::avenger,
    &W::akash,     &W::strela10,   &W::tunguska,   &W::torM2E,        &W::pantsirS2,
    &W::iron_dome, &W::nasams,     &W::hq9,        &W::s400,          &W::patriot,
    &W::indian_Shilka, &W::starstreak, &W::gepard, &W::irist,         &W::davidSling,
    &W::thaad,     &W::s500,       &W::m163_Vulcan, &W::bavar373,     &W::arrow3,
    &W::skyranger35, &W::OSA,
};
}  // namespace

eng::Ref<eng::GameObject>* DefenseWeaponSpawner::weapon_field(std::string_view weapon_id) {
    int i = ids::weapon_index(weapon_id);
    // Index 2 selects shilka. A negative index must be caught before the cast, which would make it
    // a huge subscript. A non-null result can still hold an empty reference.
    return i < 0 ? nullptr : &(this->*kFields[std::size_t(i)]);
}

void DefenseWeaponSpawner::awake() {
    // An id that is no weapon leaves the battle without one; a missing object likewise.
    std::string equipped = profile::get(keys::EquippedWeapon);
    // Passed on before the lookup, so an unknown id is reported as well.
    weapon_log::set_equipped(equipped);
    if (eng::Ref<eng::GameObject>* field = weapon_field(equipped))
        if (eng::GameObject* weapon = field->get()) weapon->set_active(true);
}
