#pragma once
// The profile's stored value forms, read and written the same way by every screen:
//  - a boolean is the int 1 or 0 and reads true only when it is exactly 1;
//  - a "bought" flag is the text "Yes" or "No" (absent reads "No");
//  - cash is plain decimal digits under "MyCash", read as a decimal number with its fraction
//    dropped (anything that does not parse reads 0);
//  - diamonds are an int under "diamond".
// All of them go through eng::prefs(). The keys, their forms and defaults are in
// game/profile_keys.h; get and set below read each with its own default.
#include <string>
#include <string_view>

#include "engine/base/format.h"
#include "game/profile_keys.h"

namespace profile {

inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";

// --- by catalogue key: the read passes the key's default ---
int get(const keys::IntKey& key);
void set(const keys::IntKey& key, int value);
float get(const keys::FloatKey& key);
void set(const keys::FloatKey& key, float value);
std::string get(const keys::TextKey& key);
void set(const keys::TextKey& key, std::string_view value);
bool get(const keys::BoolKey& key);
void set(const keys::BoolKey& key, bool value);
bool get(const keys::BoughtKey& key);
void set(const keys::BoughtKey& key, bool bought);
eng::Money get(const keys::CashKey& key);
void set(const keys::CashKey& key, eng::Money cash);

// --- the forms by key text ---
// Stored boolean: true only for the int 1 (2, -1, a float or a text all read false).
bool get_bool(std::string_view key, bool def = false);
void set_bool(std::string_view key, bool value);

// "Bought" flag: true only for the text "Yes".
bool is_bought(std::string_view key);
void set_bought(std::string_view key, bool bought);

// Whether a weapon is owned: its "bought" flag, the starter weapon always.
bool weapon_bought(std::string_view weapon_id);

// Cash under "MyCash" (eng::Money::parse): "1500.5" and "+1500" read 1500; garbage and overflow
// read as 0.
eng::Money read_cash();
void write_cash(eng::Money cash);

// Diamonds under "diamond", default 0.
int read_diamonds();
void write_diamonds(int diamonds);
// Read, add, write back (the campaign's diamond payments); saturates at the int limits.
// Returns the new amount.
int add_diamonds(int amount);

}  // namespace profile
