#include "game/profile.h"

#include <climits>
#include <cstdint>

#include "game/ids.h"
#include "engine/prefs/pref_store.h"

namespace profile {

bool get_bool(std::string_view key, bool def) {
    // The default goes in as its own stored form, so only an absent key yields it.
    // Read whole, so an int wider than 32 bits is no absent key.
    return eng::prefs().get_int64(key, def ? 1 : 0) == 1;
}

void set_bool(std::string_view key, bool value) { eng::prefs().set_int(key, value ? 1 : 0); }

bool is_bought(std::string_view key) { return eng::prefs().get_string(key, kNo) == kYes; }

void set_bought(std::string_view key, bool bought) {
    eng::prefs().set_string(key, bought ? kYes : kNo);
}

std::string bought_key(std::string_view weapon_id) {
    std::string key;
    key.reserve(weapon_id.size() + 9);
    key += "is";
    key += weapon_id;
    key += "_Bought";
    return key;
}

bool weapon_bought(std::string_view weapon_id) {
    if (weapon_id == ids::kStarterWeapon) return true;
    return is_bought(bought_key(weapon_id));
}

eng::Money read_cash() { return eng::Money::parse(eng::prefs().get_string(kCashKey, "0")); }

void write_cash(eng::Money cash) { eng::prefs().set_string(kCashKey, cash.to_text()); }

int read_diamonds() { return eng::prefs().get_int(kDiamondKey, 0); }

void write_diamonds(int diamonds) { eng::prefs().set_int(kDiamondKey, diamonds); }

int add_diamonds(int amount) {
    std::int64_t sum = std::int64_t(read_diamonds()) + amount;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    write_diamonds(int(sum));
    return int(sum);
}

}  // namespace profile
