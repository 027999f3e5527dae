/*
 * Converts between typed profile values and the raw entries of eng::prefs(), keeping no copy of
 * its own. The overloads that take a key object draw the text and default from it; the boolean and
 * bought ones pass on to the by-text functions, which fix those stored forms. The cash and diamond
 * helpers reuse the same overloads with their key filled in.
 */
#include "game/profile.h"

#include <climits>
#include <cstdint>

#include "game/ids.h"
#include "engine/prefs/pref_store.h"

namespace profile {

int get(const keys::IntKey& key) { return eng::prefs().get_int(key.text, key.def); }
void set(const keys::IntKey& key, int value) { eng::prefs().set_int(key.text, value); }

float get(const keys::FloatKey& key) { return eng::prefs().get_float(key.text, key.def); }
void set(const keys::FloatKey& key, float value) { eng::prefs().set_float(key.text, value); }

std::string get(const keys::TextKey& key) { return eng::prefs().get_string(key.text, key.def); }
void set(const keys::TextKey& key, std::string_view value) {
    eng::prefs().set_string(key.text, value);
}

bool get(const keys::BoolKey& key) { return get_bool(key.text, key.def); }
void set(const keys::BoolKey& key, bool value) { set_bool(key.text, value); }

// A "bought" flag has no default of its own: absent is "No".
bool get(const keys::BoughtKey& key) { return is_bought(key.text); }
void set(const keys::BoughtKey& key, bool bought) { set_bought(key.text, bought); }

eng::Money get(const keys::CashKey& key) {
    return eng::Money::parse(eng::prefs().get_string(key.text, key.def));
}
void set(const keys::CashKey& key, eng::Money cash) {
    eng::prefs().set_string(key.text, cash.to_text());
}

// A stored 4294967297 reads false, though its low 32 bits alone are 1.
bool get_bool(std::string_view key, bool def) {
    // The default goes in as its own stored form, so only an absent key yields it.
    // Read whole, so an int wider than 32 bits is no absent key.
    return eng::prefs().get_int64(key, def ? 1 : 0) == 1;
}

void set_bool(std::string_view key, bool value) { eng::prefs().set_int(key, value ? 1 : 0); }

// The match is exact, so "yes" or "1" counts as not bought.
bool is_bought(std::string_view key) { return eng::prefs().get_string(key, kNo) == kYes; }

void set_bought(std::string_view key, bool bought) {
    eng::prefs().set_string(key, bought ? kYes : kNo);
}

bool weapon_bought(std::string_view weapon_id) {
    // keys::weapon_bought builds no flag for the starter weapon, so ownership has to be settled
    // before the lookup.
    if (weapon_id == ids::kStarterWeapon) return true;
    return get(keys::weapon_bought(weapon_id));
}

eng::Money read_cash() { return get(keys::MyCash); }

void write_cash(eng::Money cash) { set(keys::MyCash, cash); }

int read_diamonds() { return get(keys::Diamond); }

void write_diamonds(int diamonds) { set(keys::Diamond, diamonds); }

int add_diamonds(int amount) {
    // Summed in 64 bits because int overflow is undefined: 2147483647 plus 5 makes 2147483652,
    // which is cut back to 2147483647.
    std::int64_t sum = std::int64_t(read_diamonds()) + amount;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    write_diamonds(int(sum));
    return int(sum);
}

}  // namespace profile
