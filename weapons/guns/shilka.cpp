#include "weapons/guns/shilka.h"

#include "game/profile.h"

void Shilka::read_stats() {
    // An older weapons screen stored a spread of 0.5, below what upgrades reach; it now reads 2.5.
    const auto key = keys::weapon_stat("Shilka", 0);
    if (profile::get(key) == 0.5f) profile::set(key, 2.5f);
    TwinMuzzleGun::read_stats();
}
