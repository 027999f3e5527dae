#include "weapons/guns/shilka.h"

#include "engine/prefs/pref_store.h"

void Shilka::read_stats() {
    // An older weapons screen stored a spread of 0.5, below what upgrades reach; it now reads 2.5.
    constexpr std::string_view key = "Shilka_precision";
    if (eng::prefs().get_float(key, 5.5f) == 0.5f) eng::prefs().set_float(key, 2.5f);
    TwinMuzzleGun::read_stats();
}
