#include "weapons/guns/gepard.h"

#include "game/profile.h"

void Gepard::read_stats() {
    // An older weapons screen stored 140 rounds, a step it no longer offers; it now reads 300.
    // The repair reads with 80, not the catalogue's 120, so an absent key stays absent.
    const auto key = keys::weapon_stat("Gepard", 1).with_default(80);
    if (profile::get(key) == 140.0f) profile::set(key, 300);
    OneMuzzleGun::read_stats();
}
