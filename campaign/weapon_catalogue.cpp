/*
 * Builds the weapon table at compile time and answers questions about it by id or by carousel
 * position. Two kinds of lookup sit side by side: the "after" functions compute a value from the
 * table alone, while the "stored" ones find the row and then read the profile under a key made
 * from its id. Id lookups go through find and at, so the range check is in one place, and an id
 * without a row gives a neutral result before any key is made.
 */
#include "campaign/weapon_catalogue.h"

#include "game/profile.h"
#include "game/profile_keys.h"

namespace weapon_catalogue {
namespace {

// The three numbers of one statistic, in the order the table writes them: starting value, full bar
// length, change per upgrade.
struct Nums {
    float def, bar_max, step;
};

constexpr WeaponStat reload(Nums n) {
    return {kReloadSuffix, "Reload time", "sec", n.def, n.bar_max, n.step};
}

// Gives the numbers the key suffix, label and unit of their family. Position matters: the reload
// time has to stay third, because kReloadStat is 2 and statistics are addressed by position. The
// gun label is used by the Gun family and ignored by the others.
constexpr std::array<WeaponStat, 3> family_stats(WeaponFamily f, Nums a, Nums b, Nums r,
                                                 std::string_view gun_label = "Dispersion") {
    switch (f) {
    case WeaponFamily::Launcher:
        return {{{"_max_missiles", "Max missiles", "pieces", a.def, a.bar_max, a.step},
                 {"_missile_speed", "Missile speed", "Km/h", b.def, b.bar_max, b.step},
                 reload(r)}};
    case WeaponFamily::Gun:
        return {{{"_precision", gun_label, "m", a.def, a.bar_max, a.step},
                 {"_maxAmmo", "Max ammo", "rounds", b.def, b.bar_max, b.step},
                 reload(r)}};
    case WeaponFamily::GunMissileVehicle:
        return {{{"_max_missiles", "Max missiles", "pieces", a.def, a.bar_max, a.step},
                 {"_max_bullets", "Max bullets", "rounds", b.def, b.bar_max, b.step},
                 reload(r)}};
    case WeaponFamily::Cannon:
        // Leaves the switch for the return below it, so a path out of the function exists after
        // the switch as well.
        break;
    }
    return {{{"_shell_Velocity", "Shell velocity", "m/s", a.def, a.bar_max, a.step},
             {"_aim_Time", "Aim time", "sec", b.def, b.bar_max, b.step},
             reload(r)}};
}

// Assembles one table row. The id comes from ids::kWeapons by the given index, not from the
// display name, so a title can change without touching the stored keys.
constexpr WeaponEntry row(int index, std::string_view name, int price, WeaponCurrency cur,
                          WeaponFamily fam, Nums a, Nums b, Nums r, int first, int step,
                          std::string_view gun_label = "Dispersion") {
    WeaponEntry e;
    e.index = index;
    e.id = ids::kWeapons[std::size_t(index)];
    e.display_name = name;
    // A price of 0 marks the starter weapon: row 0 passes 0 and so counts as owned without a
    // purchase key.
    e.has_price = price > 0;
    e.price = price;
    e.currency = cur;
    e.family = fam;
    e.stats = family_stats(fam, a, b, r, gun_label);
    e.upgrade_cost_first = first;
    e.upgrade_cost_step = step;
    return e;
}

// Short names that keep each table row compact. A row reads: index, title, price, currency,
// family, the three statistics, then the first upgrade cost and its increase.
constexpr auto C = WeaponCurrency::Cash;
constexpr auto D = WeaponCurrency::Diamonds;
constexpr auto L = WeaponFamily::Launcher;
constexpr auto G = WeaponFamily::Gun;
constexpr auto V = WeaponFamily::GunMissileVehicle;
constexpr auto K = WeaponFamily::Cannon;

// clang-format off
constexpr std::array<WeaponEntry, ids::kWeaponCount> kEntries = {{
    row(0, "Flak 88 Gun", 0, C, K,
        {70, 130, 20}, {0.5f, 0.5f, -0.1f}, {1, 1, -0.2f}, 50000, 60000),
    row(1, "M19", 120000, C, G,
        {4.5f, 4.5f, -1}, {50, 110, 20}, {1.4f, 1.4f, -0.4f}, 90000, 60000,
        "Precision error"),
    row(2, "Shilka", 160000, C, G,
        {5.5f, 5.5f, -1}, {100, 250, 50}, {1.5f, 1.5f, -0.4f}, 130000, 60000),
    row(3, "Nike_Hercules", 240000, C, L,
        {25, 70, 15}, {700, 1000, 100}, {1.5f, 1.5f, -0.2f}, 210000, 60000),
    row(4, "Avenger", 300000, C, V,
        {16, 40, 8}, {100, 220, 40}, {1.8f, 1.8f, -0.3f}, 270000, 60000),
    row(5, "Akash", 400000, C, L,
        {18, 72, 18}, {700, 910, 70}, {2.2f, 2.2f, -0.4f}, 370000, 60000),
    row(6, "Strela-10", 480000, C, L,
        {24, 96, 24}, {750, 1050, 100}, {2.6f, 2.6f, -0.4f}, 450000, 60000),
    row(7, "Tunguska", 1280000, C, L,
        {16, 64, 16}, {760, 1060, 100}, {2.8f, 2.8f, -0.4f}, 800000, 100000),
    row(8, "Tor-M2E", 1400000, C, L,
        {32, 80, 16}, {780, 1080, 100}, {2.8f, 2.8f, -0.4f}, 920000, 100000),
    row(9, "Pantsir-S2", 1520000, C, L,
        {24, 60, 12}, {790, 1090, 100}, {2.5f, 2.5f, -0.4f}, 1040000, 120000),
    row(10, "Iron Dome", 1640000, C, L,
        {20, 80, 20}, {850, 1150, 100}, {3, 3, -0.4f}, 1160000, 120000),
    row(11, "NASAMS", 1640000, C, L,
        {12, 48, 12}, {950, 1250, 100}, {1.5f, 1.5f, -0.4f}, 1160000, 120000),
    row(12, "HQ-9", 1760000, C, L,
        {24, 60, 12}, {950, 1250, 100}, {1.9f, 1.9f, -0.3f}, 1280000, 120000),
    row(13, "S400 Triumf", 3000000, C, L,
        {12, 48, 12}, {1050, 1350, 100}, {1.6f, 1.6f, -0.3f}, 2500000, 600000),
    row(14, "MIM-104 Patriot", 6000000, C, L,
        {32, 80, 16}, {1150, 1450, 100}, {2.1f, 2.1f, -0.3f}, 5500000, 600000),
    row(15, "Shilka Indian V", 9000000, C, G,
        {3.5f, 3.5f, -1}, {150, 450, 100}, {1.6f, 1.6f, -0.3f}, 8500000, 600000),
    row(16, "Starstreak", 15000000, C, L,
        {16, 64, 16}, {1250, 1550, 100}, {1.9f, 1.9f, -0.3f}, 14500000, 600000),
    row(17, "Flakpanzer Gepard", 5000, D, G,
        {3.5f, 3.5f, -1}, {120, 300, 60}, {2.5f, 2.5f, -0.3f}, 2700, 300),
    row(18, "IRIS-T", 20000000, C, L,
        {16, 64, 16}, {1100, 1400, 100}, {1.5f, 1.5f, -0.3f}, 19500000, 600000),
    row(19, "DavidSling", 10000, D, L,
        {48, 120, 24}, {1500, 1800, 150}, {2.9f, 2.9f, -0.4f}, 5000, 500),
    row(20, "THAAD", 50000000, C, L,
        {24, 96, 24}, {1400, 1700, 100}, {2, 2, -0.3f}, 49500000, 600000),
    row(21, "S500 Prometheus", 200000000, C, L,
        {12, 48, 12}, {2000, 2300, 100}, {1.6f, 1.6f, -0.3f}, 100000000, 50000000),
    row(22, "M163 Vulcan", 100000000, C, G,
        {3.5f, 3.5f, -1}, {1200, 2100, 300}, {3, 3, -0.3f}, 50000000, 50000000),
    row(23, "Bavar 373", 150000000, C, L,
        {16, 64, 16}, {1600, 2050, 150}, {2, 2, -0.3f}, 125000000, 25000000),
    row(24, "Arrow 3", 250000000, C, L,
        {12, 48, 12}, {1740, 2280, 180}, {2, 2, -0.3f}, 175000000, 50000000),
    row(25, "Skyranger 35", 500000000, C, G,
        {3, 3, -0.8f}, {160, 280, 40}, {2.4f, 2.5f, -0.3f}, 200000000, 50000000),
    row(26, "OSA", 50000000, C, L,
        {48, 66, 6}, {1650, 2100, 150}, {2, 2, -0.4f}, 1000000, 2000000),
}};
// clang-format on

}  // namespace

const std::array<WeaponEntry, ids::kWeaponCount>& entries() { return kEntries; }

// Whatever index the id yields is checked by at, so one outside the table becomes null here.
const WeaponEntry* find(std::string_view id) { return at(ids::weapon_index(id)); }

const WeaponEntry* at(int index) {
    // The position in the array is taken as the index, so each row must stand at the place its own
    // index names.
    if (index < 0 || index >= int(kEntries.size())) return nullptr;
    return &kEntries[std::size_t(index)];
}

std::string_view id_at(int index) {
    const WeaponEntry* w = at(index);
    // An empty view stands for no weapon, which lets callers test the result without handling a
    // pointer.
    return w ? w->id : std::string_view{};
}

std::string bought_key(const WeaponEntry& w) { return keys::weapon_bought(w.id).text; }
std::string level_key(const WeaponEntry& w) { return keys::weapon_upgrade_level(w.id).text; }
std::string cost_key(const WeaponEntry& w) { return keys::weapon_upgrade_cost(w.id).text; }
std::string stat_key(const WeaponEntry& w, int stat) { return keys::weapon_stat(w.id, stat).text; }

float stat_after(const WeaponEntry& w, int stat, int upgrades) {
    if (stat < 0 || stat >= kStatCount) return 0.0f;
    // Summed one step at a time, as the upgrades store it, so the float rounding matches.
    const WeaponStat& s = w.stats[std::size_t(stat)];
    // Row 0's first statistic starts at 70 and steps by 20, so three upgrades give 90, 110, 130,
    // its full bar. A falling one has a negative step: M19's reload goes from 1.4 to about 0.2. A
    // count of 0 or less returns the start value, and the count is not capped at kMaxUpgrades.
    float v = s.def;
    for (int i = 0; i < upgrades; ++i) v += s.step;
    return v;
}

int upgrade_cost_after(const WeaponEntry& w, int upgrades) {
    // This is the price of the next upgrade, not a running total: row 0 asks 50,000 with no
    // upgrades, 110,000 after one and 170,000 after two.
    return w.upgrade_cost_first + upgrades * w.upgrade_cost_step;
}

bool is_bought(std::string_view id) {
    const WeaponEntry* w = find(id);
    if (!w) return false;
    // The price test comes first, so the starter weapon is answered without reading the profile.
    return !w->has_price || profile::get(keys::weapon_bought(w->id));
}

int stored_level(std::string_view id) {
    const WeaponEntry* w = find(id);
    // The stored number is passed on without a clamp to kMaxUpgrades here.
    return w ? profile::get(keys::weapon_upgrade_level(w->id)) : 0;
}

int stored_upgrade_cost(std::string_view id) {
    const WeaponEntry* w = find(id);
    return w ? profile::get(keys::weapon_upgrade_cost(w->id)) : 0;
}

float stored_stat(std::string_view id, int stat) {
    const WeaponEntry* w = find(id);
    // The statistic number is checked before a key is built from it, with the same 0 result as
    // stat_after.
    if (!w || stat < 0 || stat >= kStatCount) return 0.0f;
    return profile::get(keys::weapon_stat(w->id, stat));
}

std::string equipped_weapon() {
    return profile::get(keys::EquippedWeapon);
}

}  // namespace weapon_catalogue
