#pragma once
// The profile snapshot: the part of the profile that travels between devices (wallet, level and
// XP, turret and laser truck, lifetime counters, five levels reached, bought weapons and every
// weapon's upgrade state). Its JSON text is the cloud save's content and the local save file's.
// Settings, the mission board, enemy power, Rage and campaign values, the "DPRK" and "Iran"
// levels reached and the promotion state stay on the device.
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The 26 weapons with a "bought" flag, in carousel order (the starter weapon has none).
#define AD_SNAPSHOT_BOUGHT(X)                                                                    \
    X(M19) X(Shilka) X(Nike_Hercules) X(Avenger) X(Akash) X(Strela10) X(Tunguska) X(TorM2E)    \
    X(PantsirS2) X(Iron_Dome) X(NASAMS) X(HQ9) X(S400) X(Patriot) X(Indian_Shilka)             \
    X(Starstreak) X(Gepard) X(IRIST) X(DavidSling) X(THAAD) X(S500) X(M163_Vulcan) X(Bavar373) \
    X(Arrow3) X(Skyranger35) X(OSA)

// All 27 weapons in carousel order, each with the names of its first two statistics.
#define AD_SNAPSHOT_WEAPONS(X)                                                            \
    X(Flak88Gun, shell_Velocity, aim_Time) X(M19, precision, maxAmmo)                     \
    X(Shilka, precision, maxAmmo) X(Nike_Hercules, max_missiles, missile_speed)           \
    X(Avenger, max_missiles, max_bullets) X(Akash, max_missiles, missile_speed)           \
    X(Strela10, max_missiles, missile_speed) X(Tunguska, max_missiles, missile_speed)     \
    X(TorM2E, max_missiles, missile_speed) X(PantsirS2, max_missiles, missile_speed)      \
    X(Iron_Dome, max_missiles, missile_speed) X(NASAMS, max_missiles, missile_speed)      \
    X(HQ9, max_missiles, missile_speed) X(S400, max_missiles, missile_speed)              \
    X(Patriot, max_missiles, missile_speed) X(Indian_Shilka, precision, maxAmmo)          \
    X(Starstreak, max_missiles, missile_speed) X(Gepard, precision, maxAmmo)              \
    X(IRIST, max_missiles, missile_speed) X(DavidSling, max_missiles, missile_speed)      \
    X(THAAD, max_missiles, missile_speed) X(S500, max_missiles, missile_speed)            \
    X(M163_Vulcan, precision, maxAmmo) X(Bavar373, max_missiles, missile_speed)           \
    X(Arrow3, max_missiles, missile_speed) X(Skyranger35, precision, maxAmmo)             \
    X(OSA, max_missiles, missile_speed)

class PlayerData {
public:
    // Reads all 179 fields from the preference store, each with its key's default.
    PlayerData();

    // Every field at its default: what a fresh profile's snapshot holds.
    static PlayerData defaults();

    // Compact JSON object, one member per field in field order; plain ASCII.
    std::string to_json() const;
    // A snapshot holding the members of the same names; members that name no field are ignored,
    // and a field whose member is missing or of the wrong type keeps its default. None when the
    // text is not a JSON object (or is past the reader's bounds).
    static std::optional<PlayerData> from_json(std::string_view text);

    bool operator==(const PlayerData&) const = default;

    std::string cash_saveable = "0";
    int diamond_saveable = 0;
    bool cash_storage_saveable = false;
    int playerlevel_saveable = 1;
    float maxExperience_saveable = 20000.0f;
    float currentExperience_saveable = 0.0f;
    int isLaserTruckOwned_saveable = 0;
    bool IsCenturionOwned_saveable = false;
    float ammoCount_saveable = 0.0f;
    int totalmissilehits_saveable = 0;
    int bombsintercepted_saveable = 0;
    int jethits_saveable = 0;
    int nukehits_saveable = 0;
    int israel_level_Reached_saveable = 1;
    int china_level_Reached_saveable = 1;
    int US_level_Reached_saveable = 1;
    int russia_level_Reached_saveable = 1;
    int Ukraine_level_Reached_saveable = 1;

#define AD_SNAPSHOT_BOUGHT_FIELD(W) std::string is##W##_Bought_saveable = "No";
    AD_SNAPSHOT_BOUGHT(AD_SNAPSHOT_BOUGHT_FIELD)
#undef AD_SNAPSHOT_BOUGHT_FIELD

    // Weapon defaults are the catalogue's; defaults() fills them.
#define AD_SNAPSHOT_WEAPON_FIELDS(W, S1, S2) \
    int W##_upgrade_Level_saveable = 0;      \
    int W##_upgrade_Cost_saveable = 0;       \
    float W##_##S1##_saveable = 0.0f;        \
    float W##_##S2##_saveable = 0.0f;        \
    float W##_reload_Time_saveable = 0.0f;
    AD_SNAPSHOT_WEAPONS(AD_SNAPSHOT_WEAPON_FIELDS)
#undef AD_SNAPSHOT_WEAPON_FIELDS

    static constexpr int kFieldCount = 179;

    // A saved game from the cloud is outside input: it is checked whole before anything is
    // written. Every member that names a field must have the field's type and a value the game
    // can hold (cash as plain decimal digits, ints in range, floats finite and sane, "bought"
    // flags "Yes" or "No"); members that name no field are ignored, and fields it lacks are
    // marked absent so their keys stay as they are.
    struct Checked;
    static constexpr std::size_t kMaxCloudBytes = 64 * 1024;  // a full snapshot is about 6 kB
    // None, with why set, when the text is empty, too long, not ASCII, not a JSON object, or any
    // member fails its check.
    static std::optional<Checked> check_cloud_text(std::string_view text, std::string& why);

    // Writes the fields marked present to their keys, in field order and each in its key's
    // form, then flushes the profile once, so the whole snapshot lands in one transaction.
    void write_to_profile(const std::bitset<kFieldCount>& present) const;
    void write_to_profile() const;  // every field

private:
    struct Blank {};
    explicit PlayerData(Blank) {}
};

struct PlayerData::Checked {
    PlayerData values;
    std::bitset<kFieldCount> present;  // by field order
};

// The local save file beside the cloud save: data folder + "/Savedata.Quelmarot". No state.
class Serializer {
public:
    Serializer() = delete;

    // Writes a new snapshot's JSON text as the file's whole content, through a temporary file
    // renamed over it, so a crash leaves the old file or the new one, never half of one.
    // False (with a warning) when the file could not be written.
    static bool SavePlayer();
    // The snapshot in the file; none when there is no file (nothing is created) or its text does
    // not read as a snapshot. Writes nothing to the preference store.
    static std::optional<PlayerData> LoadProgress();

    static std::string save_file_path();
};
