/*
 * Copies the player's profile to and from one flat JSON object, driven by a single table that ties
 * each JSON name to a profile key and a PlayerData member. Constructing a PlayerData reads the
 * profile, to_json() writes the text, and write_to_profile() puts values back. There are two ways
 * in: the local file is read leniently, field by field, while cloud text is refused whole at the
 * first bad member. The Serializer saves through a temporary file, and its load only returns the
 * values, leaving it to the caller to apply them.
 */
#include "services/snapshot/player_data.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <variant>
#include <vector>

#include "campaign/weapon_catalogue.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"

namespace {

using Member = std::variant<std::string PlayerData::*, int PlayerData::*, float PlayerData::*,
                            bool PlayerData::*>;

// One field: its member name in the text, the key it copies and the key's form and default.
// Cash and "bought" flags are copied as the stored text, never parsed.
struct Field {
    std::string name;
    std::string key;
    keys::Form form;
    keys::DefaultValue def;
    // The form and the type behind this pointer must agree, because the code fetches it with
    // std::get: int for Int, float for Float, bool for Bool, std::string for Text, Cash and
    // Bought. A mismatch throws.
    Member member;
};

template <keys::Form F, class Text, class T>
void add(std::vector<Field>& out, std::string name, const keys::Key<F, Text>& key,
         T PlayerData::*member) {
    keys::DefaultValue def;
    // A Bought key's default is a yes-or-no value, but the profile stores such flags as text, so
    // it becomes kYes or kNo here.
    if constexpr (F == keys::Form::Bought)
        def = key.def ? profile::kYes : profile::kNo;
    else
        def = key.def;
    out.push_back({std::move(name), std::string(key.text), F, def, member});
}

// The order of the rows is the order of the members in the JSON text, and a row's index is its bit
// in Checked::present. kFieldCount must keep up with the rows, since bitset's set and test throw
// for an index past the end.
std::vector<Field> build_fields() {
    std::vector<Field> f;
    f.reserve(PlayerData::kFieldCount);
    using P = PlayerData;
    // The lookup result is dereferenced directly, so an id passed here has to be one that
    // nation_by_id knows.
    const auto level = [](std::string_view nation) {
        return keys::level_reached(*ids::nation_by_id(nation));
    };
    // Saved texts are read by these quoted names. After a rename, the member in an older text is
    // no longer found and the field takes its default.
    add(f, "cash_saveable", keys::MyCash, &P::cash_saveable);
    add(f, "diamond_saveable", keys::Diamond, &P::diamond_saveable);
    add(f, "cash_storage_saveable", keys::IsCashStorageMoved, &P::cash_storage_saveable);
    add(f, "playerlevel_saveable", keys::PlayerLevel, &P::playerlevel_saveable);
    add(f, "maxExperience_saveable", keys::MaxExperience, &P::maxExperience_saveable);
    add(f, "currentExperience_saveable", keys::CurrentExperience, &P::currentExperience_saveable);
    add(f, "isLaserTruckOwned_saveable", keys::IsLaserTruckOwned, &P::isLaserTruckOwned_saveable);
    add(f, "IsCenturionOwned_saveable", keys::IsCenturionOwned, &P::IsCenturionOwned_saveable);
    add(f, "ammoCount_saveable", keys::CenturionAmmo, &P::ammoCount_saveable);
    add(f, "totalmissilehits_saveable", keys::TotalMissileHits, &P::totalmissilehits_saveable);
    add(f, "bombsintercepted_saveable", keys::BombsIntercepted, &P::bombsintercepted_saveable);
    add(f, "jethits_saveable", keys::JetHits, &P::jethits_saveable);
    add(f, "nukehits_saveable", keys::NukesIntercepted, &P::nukehits_saveable);
    add(f, "israel_level_Reached_saveable", level("Israel"), &P::israel_level_Reached_saveable);
    add(f, "china_level_Reached_saveable", level("China"), &P::china_level_Reached_saveable);
    add(f, "US_level_Reached_saveable", level("USA"), &P::US_level_Reached_saveable);
    add(f, "russia_level_Reached_saveable", level("Russia"), &P::russia_level_Reached_saveable);
    add(f, "Ukraine_level_Reached_saveable", level("Ukraine"), &P::Ukraine_level_Reached_saveable);
// The row macros build name, key and member from one token, so the three stay in step: a token X
// gives the name isX_Bought_saveable, the key for "X" and the member of that same name. The weapon
// macro below adds five rows per weapon, with statistics 0 and 1 under their own names and 2 as
// the reload time.
#define AD_BOUGHT_ROW(W) \
    add(f, "is" #W "_Bought_saveable", keys::weapon_bought(#W), &P::is##W##_Bought_saveable);
    AD_SNAPSHOT_BOUGHT(AD_BOUGHT_ROW)
#undef AD_BOUGHT_ROW
#define AD_WEAPON_ROWS(W, S1, S2)                                                       \
    add(f, #W "_upgrade_Level_saveable", keys::weapon_upgrade_level(#W),                \
        &P::W##_upgrade_Level_saveable);                                                \
    add(f, #W "_upgrade_Cost_saveable", keys::weapon_upgrade_cost(#W),                  \
        &P::W##_upgrade_Cost_saveable);                                                 \
    add(f, #W "_" #S1 "_saveable", keys::weapon_stat(#W, 0), &P::W##_##S1##_saveable); \
    add(f, #W "_" #S2 "_saveable", keys::weapon_stat(#W, 1), &P::W##_##S2##_saveable); \
    add(f, #W "_reload_Time_saveable", keys::weapon_stat(#W, 2), &P::W##_reload_Time_saveable);
    AD_SNAPSHOT_WEAPONS(AD_WEAPON_ROWS)
#undef AD_WEAPON_ROWS
    return f;
}

// Built on the first call and shared afterwards; the language runs the initialisation once even if
// two threads arrive together.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = build_fields();
    return table;
}

std::string text_default(const keys::DefaultValue& def) {
    if (const auto* s = std::get_if<std::string_view>(&def)) return std::string(*s);
    return {};
}

// Reads the member of the field's name; a missing member or one of the wrong type leaves the
// field as it is.
void read_member(PlayerData& p, const Field& field, const eng::Json& obj) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(p.*member)>;
            T& value = p.*member;
            if constexpr (std::is_same_v<T, std::string>) {
                value = eng::read_string(obj, field.name, value);
            } else if constexpr (std::is_same_v<T, int>) {
                // Read as 64 bits so that a number too large for int can be noticed: 3000000000 is
                // ignored and the field keeps its earlier value instead of a wrapped one.
                const std::int64_t v = eng::read_int(obj, field.name, value);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    value = int(v);
            } else if constexpr (std::is_same_v<T, float>) {
                value = eng::read_float(obj, field.name, value);
            } else {
                value = eng::read_bool(obj, field.name, value);
            }
        },
        field.member);
}

std::optional<PlayerData> from_object(const eng::Json& obj) {
    if (!obj.is_object()) return std::nullopt;
    // Starting from the defaults means that a field the text lacks gets its default, not the value
    // now in the profile.
    PlayerData p = PlayerData::defaults();
    for (const Field& field : fields()) read_member(p, field, obj);
    return p;
}

// ------------------------------------------------------------ checking a saved game
// What a stored value may hold when it comes from outside. Ints are whole JSON numbers and floats
// any finite JSON number; both must lie within [lo, hi].
struct Bounds {
    double lo, hi;
};

constexpr double kIntMax = double(std::numeric_limits<int>::max());
constexpr int kMaxLevel = 10000;  // far beyond any level a player reaches
constexpr double kMaxExperience = 1e12;

bool ends_with(std::string_view s, std::string_view tail) { return s.ends_with(tail); }

// The order of the tests matters: the named keys and suffixes come before the general Int rule. An
// integer upgrade level that reached that rule first would be allowed up to 2147483647 instead of
// kMaxUpgrades.
Bounds bounds_of(const Field& f) {
    const std::string_view key = f.key;
    if (key == keys::PlayerLevel.text || ends_with(key, "levelReached")) return {1, kMaxLevel};
    if (key == keys::IsLaserTruckOwned.text) return {0, 1};
    if (ends_with(key, "_upgrade_Level")) return {0, double(weapon_catalogue::kMaxUpgrades)};
    if (key == keys::MaxExperience.text) return {1, kMaxExperience};
    if (key == keys::CurrentExperience.text) return {0, kMaxExperience};
    if (f.form == keys::Form::Int) return {0, kIntMax};  // diamonds, counters, upgrade costs
    if (key == keys::CenturionAmmo.text) return {0, 1e9};
    return {0, 1e6};  // a weapon's statistics and reload time
}

// Cash as the wallet stores it: plain decimal digits that fit its 64-bit amount.
bool plain_cash(const std::string& text) {
    // The largest 64-bit amount, 9223372036854775807, has 19 digits, so a longer text cannot fit.
    // Signs, spaces and separators fail the digit test, which refuses "-5" and "1,000"; the parse
    // then settles 19-digit values that are too large.
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    std::int64_t v = 0;
    return eng::parse_int(text, v) && v >= 0;
}

// Checks one member and, when it passes, sets the field from it. False with why set otherwise.
bool check_member(PlayerData& p, const Field& field, const eng::Json& v, std::string& why) {
    const auto fail = [&](std::string_view what) {
        why = field.name + ": " + std::string(what);
        return false;
    };
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(p.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (!v.is_string()) return fail("not a text");
                const std::string& text = v.get_ref<const std::string&>();
                // Cash is the one text form that holds a number. The other text fields, Bought and
                // Text alike, may hold only the two flag words.
                if (field.form == keys::Form::Cash) {
                    if (!plain_cash(text)) return fail("not an amount of cash");
                } else if (text != profile::kYes && text != profile::kNo) {
                    return fail("not \"Yes\" or \"No\"");
                }
                p.*member = text;
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!v.is_boolean()) return fail("not true or false");
                p.*member = v.get<bool>();
            } else if constexpr (std::is_same_v<T, int>) {
                // The JSON type decides, not the value: 5.0 is refused although it is whole.
                if (!v.is_number_integer()) return fail("not a whole number");
                const Bounds b = bounds_of(field);
                // A huge unsigned value is refused before it could wrap into range.
                if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(b.hi))
                    return fail("out of range");
                const std::int64_t n = v.get<std::int64_t>();
                if (n < std::int64_t(b.lo) || n > std::int64_t(b.hi)) return fail("out of range");
                p.*member = int(n);
            } else {
                if (!v.is_number()) return fail("not a number");
                const double d = v.get<double>();
                const Bounds b = bounds_of(field);
                // NaN is neither below lo nor above hi, so the comparisons alone would let it
                // through.
                if (!std::isfinite(d) || d < b.lo || d > b.hi) return fail("out of range");
                p.*member = float(d);
            }
            return true;
        },
        field.member);
}

}  // namespace

// The cheap tests come first, so the length is known to be within the limit before the text is
// scanned and parsed. One bad member refuses the whole text with its reason in why; a missing
// member is allowed and an unknown one is ignored.
std::optional<PlayerData::Checked> PlayerData::check_cloud_text(std::string_view text,
                                                                std::string& why) {
    if (text.empty()) {
        why = "empty";
        return std::nullopt;
    }
    if (text.size() > kMaxCloudBytes) {
        why = "too long (" + std::to_string(text.size()) + " bytes)";
        return std::nullopt;
    }
    // to_json() escapes its stored texts to ASCII, so this test does not get in the way of texts
    // written there.
    for (unsigned char c : text) {
        if (c == 0 || c > 0x7F) {
            why = "not ASCII text";
            return std::nullopt;
        }
    }
    eng::Json doc;
    eng::JsonLimits limits;
    limits.max_bytes = kMaxCloudBytes;
    limits.max_depth = 2;
    limits.max_keys = 4 * std::size_t(kFieldCount);
    if (!eng::parse_json(text, doc, limits, &why)) return std::nullopt;
    if (!doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Absent fields hold defaults in values, but their bits stay clear. The caller should hand
    // present to write_to_profile(), or those defaults would replace what the player has stored.
    Checked out{PlayerData::defaults(), {}};
    const auto& table = fields();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto it = doc.find(table[i].name);
        if (it == doc.end()) continue;
        if (!check_member(out.values, table[i], *it, why)) return std::nullopt;
        out.present.set(i);
    }
    return out;
}

// Bits and table rows share their index, so present must come from a check against this same
// table. A field whose bit is clear keeps its stored value, and the store is flushed once after
// the loop.
void PlayerData::write_to_profile(const std::bitset<kFieldCount>& present) const {
    auto& store = eng::prefs();
    const auto& table = fields();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!present.test(i)) continue;
        const Field& field = table[i];
        switch (field.form) {
        case keys::Form::Int:
            store.set_int(field.key, this->*std::get<int PlayerData::*>(field.member));
            break;
        case keys::Form::Float:
            store.set_float(field.key, this->*std::get<float PlayerData::*>(field.member));
            break;
        case keys::Form::Bool:
            profile::set_bool(field.key, this->*std::get<bool PlayerData::*>(field.member));
            break;
        case keys::Form::Text:
        case keys::Form::Cash:
        case keys::Form::Bought:
            store.set_string(field.key, this->*std::get<std::string PlayerData::*>(field.member));
            break;
        }
    }
    store.flush();
}

void PlayerData::write_to_profile() const { write_to_profile(std::bitset<kFieldCount>().set()); }

// A plain PlayerData() is therefore a snapshot of the profile as it is now, not an empty value.
// Texts come straight from the store, so cash that does not read as a number is still copied
// unchanged.
PlayerData::PlayerData() : PlayerData(Blank{}) {
    auto& store = eng::prefs();
    for (const Field& field : fields()) {
        switch (field.form) {
        case keys::Form::Int:
            this->*std::get<int PlayerData::*>(field.member) =
                profile::get(keys::IntKey{field.key, std::get<int>(field.def)});
            break;
        case keys::Form::Float:
            this->*std::get<float PlayerData::*>(field.member) =
                profile::get(keys::FloatKey{field.key, std::get<float>(field.def)});
            break;
        case keys::Form::Bool:
            this->*std::get<bool PlayerData::*>(field.member) =
                profile::get(keys::BoolKey{field.key, std::get<bool>(field.def)});
            break;
        case keys::Form::Text:
        case keys::Form::Cash:
        case keys::Form::Bought:
            this->*std::get<std::string PlayerData::*>(field.member) =
                store.get_string(field.key, text_default(field.def));
            break;
        }
    }
}

// Starts from Blank because the default constructor would read the profile.
PlayerData PlayerData::defaults() {
    PlayerData p{Blank{}};
    for (const Field& field : fields()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(p.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    p.*member = text_default(field.def);
                else
                    p.*member = std::get<T>(field.def);
            },
            field.member);
    }
    return p;
}

std::string PlayerData::to_json() const {
    // Written member by member: an ordered JSON object finds each new key by a linear search, which
    // made 179 insertions the bulk of a snapshot's cost.
    std::string out;
    out.reserve(8192);
    out += '{';
    bool first = true;
    for (const Field& field : fields()) {
        if (!first) out += ',';
        first = false;
        // Names are written without escaping, so a quote or backslash in a field name would break
        // the text. Stored texts go through dump(), which adds their quotes itself.
        out += '"';
        out += field.name;  // plain ASCII identifiers
        out += "\":";
        std::visit(
            [&](auto member) {
                const auto& value = this->*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, float>) {
                    out += eng::json_float(value).dump();
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // ASCII escapes keep the text plain ASCII even for an odd stored text; bytes
                    // that are not UTF-8 are replaced rather than failing the save.
                    out += eng::Json(value).dump(-1, ' ', true, eng::Json::error_handler_t::replace);
                } else if constexpr (std::is_same_v<T, bool>) {
                    out += value ? "true" : "false";
                } else {
                    out += std::to_string(value);
                }
            },
            field.member);
    }
    out += '}';
    return out;
}

// Fails only when the text does not parse or is not an object. A member of the wrong type just
// leaves its default, unlike in check_cloud_text().
std::optional<PlayerData> PlayerData::from_json(std::string_view text) {
    eng::Json doc;
    if (!eng::parse_json(text, doc)) return std::nullopt;
    return from_object(doc);
}

std::string Serializer::save_file_path() {
    const auto& dir = eng::paths::data_dir();
    if (dir.empty()) return {};
    return dir.string() + "/Savedata.Quelmarot";
}

bool Serializer::SavePlayer() {
    const std::string path = save_file_path();
    if (path.empty()) {
        eng::log::warning("Game not saved: no data folder.");
        return false;
    }
    const std::string text = PlayerData().to_json();
    const std::filesystem::path file(path);
    // The suffix is appended to the full name, so the temporary file lies in the same folder and
    // the rename does not have to cross file systems.
    auto tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    bool written = false;
    {
        // The inner block closes the stream before the rename, since Windows can refuse to rename
        // an open file. The flush brings a write error to light while the stream's state can still
        // be tested.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(text.data(), std::streamsize(text.size()));
            out.flush();
            written = bool(out);
        }
    }
    // The old save is replaced only after a complete write, so a failed one leaves it as it was.
    if (written) std::filesystem::rename(tmp, file, ec);
    if (!written || ec) {
        // The failure is already decided here, so the removal may overwrite ec without changing
        // the result.
        std::filesystem::remove(tmp, ec);
        eng::log::warning("Game not saved: " + path + " could not be written.");
        return false;
    }
    eng::log::info("Game saved.");
    return true;
}

// Returns the values without touching the profile; they take effect once the caller writes them
// with write_to_profile().
std::optional<PlayerData> Serializer::LoadProgress() {
    const std::string path = save_file_path();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        eng::log::info("No save file found.");
        return std::nullopt;
    }
    eng::Json doc;
    std::string why;
    std::optional<PlayerData> loaded;
    // The file can parse and still not be an object. The reason may then be empty, which is why
    // the warning has a text of its own for that case.
    if (eng::read_json_file(path, doc, {}, &why)) loaded = from_object(doc);
    if (!loaded) {
        eng::log::warning("Save file not loaded: " + (why.empty() ? "not a saved profile" : why));
        return std::nullopt;
    }
    eng::log::info("Game loaded.");
    return loaded;
}
