#pragma once
// The profile's stored value forms, read and written the same way by every screen:
//  - a boolean is the int 1 or 0 and reads true only when it is exactly 1;
//  - a "bought" flag is the text "Yes" or "No" (absent reads "No");
//  - cash is plain decimal digits under "MyCash", read as a decimal number with its fraction
//    dropped (anything that does not parse reads 0);
//  - diamonds are an int under "diamond".
// All of them go through eng::prefs().
#include <string>
#include <string_view>

#include "engine/base/format.h"

namespace profile {

inline constexpr std::string_view kCashKey = "MyCash";
inline constexpr std::string_view kDiamondKey = "diamond";
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";

// Stored boolean: true only for the int 1 (2, -1, a float or a text all read false).
bool get_bool(std::string_view key, bool def = false);
void set_bool(std::string_view key, bool value);

// "Bought" flag: true only for the text "Yes".
bool is_bought(std::string_view key);
void set_bought(std::string_view key, bool bought);

// The "bought" key of a weapon: "is" + id + "_Bought" ("isS400_Bought"). The starter weapon has
// none and counts as bought.
std::string bought_key(std::string_view weapon_id);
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
