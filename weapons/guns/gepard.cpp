#include "weapons/guns/gepard.h"

#include "engine/prefs/pref_store.h"

void Gepard::read_stats() {
    // An older weapons screen stored 140 rounds, a step it no longer offers; it now reads 300.
    constexpr std::string_view key = "Gepard_maxAmmo";
    if (eng::prefs().get_float(key, 80) == 140.0f) eng::prefs().set_float(key, 300);
    OneMuzzleGun::read_stats();
}
