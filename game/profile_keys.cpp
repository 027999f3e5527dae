/*
 * Builds the profile keys whose text depends on a nation, weapon or mission position, pairs each
 * with its default, and lists the catalogue. The builders join fixed affixes to an id; the weapon
 * ones return a default-constructed key for an id they do not accept. all() feeds constants and
 * built keys alike through add, which flattens their different types into Entry records. Mission
 * keys have no upper bound, so all() leaves them out and is_mission_key recognises them by shape.
 */
#include "game/profile_keys.h"

#include "campaign/power/power_bar.h"
#include "campaign/weapon_catalogue.h"

namespace keys {
namespace {

// These affixes are part of the stored key text: a changed letter or underscore would leave
// existing values under the old name, and reads would fall back to the default.
constexpr std::string_view kLevelReachedSuffix = "levelReached";
constexpr std::string_view kEnemyCurrentPowerSuffix = "Enemy_currentPower";
constexpr std::string_view kEnemyAddedPowerSuffix = "Enemy_AddedPower";
constexpr std::string_view kLastPrefix = "Last";
constexpr std::string_view kOpenedChestSuffix = "_opened_chest";
constexpr std::string_view kBoughtPrefix = "is";
constexpr std::string_view kBoughtSuffix = "_Bought";
constexpr std::string_view kUpgradeLevelSuffix = "_upgrade_Level";
constexpr std::string_view kUpgradeCostSuffix = "_upgrade_Cost";
constexpr std::string_view kMissionPrefix = "mission";

std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}

// F and T are deduced from the key, so an entry's form cannot disagree with its key. The text is
// copied because built keys are temporaries that end with the call.
template <Form F, class T>
void add(std::vector<Entry>& list, const Key<F, T>& key) {
    list.push_back({std::string(key.text), F, DefaultValue(key.def)});
}

}  // namespace

// Uses the stem, not the id: the USA key is "USlevelReached".
Built<Form::Int> level_reached(const ids::Nation& n) {
    return {join(n.level_stem, kLevelReachedSuffix), 1};
}

// With nothing stored, a nation reads as having its full power.
Built<Form::Float> enemy_current_power(const ids::Nation& n) {
    return {join(n.id, kEnemyCurrentPowerSuffix), PowerBar::max_power(n.id)};
}

// "LastUSAEnemy_AddedPower" for the USA; remote::enemy_added_power gives the same text without
// "Last", so the two names stay distinct.
Built<Form::Float> last_enemy_added_power(const ids::Nation& n) {
    return {join(kLastPrefix, n.id, kEnemyAddedPowerSuffix), 0.0f};
}

Built<Form::Int> opened_chest(const ids::Nation& n) { return {join(n.id, kOpenedChestSuffix), 0}; }

// "M19" gives "isM19_Bought".
Built<Form::Bought> weapon_bought(std::string_view weapon_id) {
    if (!ids::is_weapon(weapon_id) || weapon_id == ids::kStarterWeapon) return {};
    return {join(kBoughtPrefix, weapon_id, kBoughtSuffix), false};
}

Built<Form::Int> weapon_upgrade_level(std::string_view weapon_id) {
    if (!ids::is_weapon(weapon_id)) return {};
    return {join(weapon_id, kUpgradeLevelSuffix), 0};
}

// The default is the price of the first upgrade, so it comes from the weapon's catalogue entry.
Built<Form::Int> weapon_upgrade_cost(std::string_view weapon_id) {
    const WeaponEntry* w = weapon_catalogue::find(weapon_id);
    if (!w) return {};
    return {join(w->id, kUpgradeCostSuffix), w->upgrade_cost_first};
}

Built<Form::Float> weapon_stat(std::string_view weapon_id, int stat) {
    const WeaponEntry* w = weapon_catalogue::find(weapon_id);
    // The range check must precede the cast below, which would turn -1 into a huge index.
    if (!w || stat < 0 || stat >= weapon_catalogue::kStatCount) return {};
    const WeaponStat& s = w->stats[std::size_t(stat)];
    return {join(w->id, s.suffix), s.def};
}

Built<Form::Text> mission(int position) {
    return {join(kMissionPrefix, std::to_string(position)), ""};
}

bool is_mission_key(std::string_view text) {
    // Without the size test a bare "mission" would pass, since the loop would find no character to
    // reject.
    if (!text.starts_with(kMissionPrefix) || text.size() == kMissionPrefix.size()) return false;
    for (char c : text.substr(kMissionPrefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

// The groups are kept by hand: a new constant key is listed only once it is added here. Each
// braced list needs a single key type, hence one loop per form.
std::vector<Entry> all() {
    std::vector<Entry> list;
    for (const auto& k : {MyCash}) add(list, k);
    for (const auto& k : {Diamond, PlayerLevel, TotalMissileHits, BombsIntercepted, JetHits,
                          NukesIntercepted, AmmoMultiplier, IsLaserTruckOwned, RageOpenedChest,
                          HighestXpGained, CampaignXp, GooglePlayerScoreRank,
                          CampaignRewardSelector, Reward1, Reward2, Reward3, FlakTutorialHasShown,
                          ButtonsTutorialHasShown, AvengerTutorialHasShown, MissionsCount,
                          HasMissionsBeenAddedToList, SoundState, HelpPanelState,
                          IsQuelmarotClicked, IsYoutubeClicked, IsTiktokClicked,
                          IsFaceBookClicked, IsInstagramClicked, IsTwitterClicked,
                          IsDiscordClicked, AdConsent, ArsenalAdPopupOpens})
        add(list, k);
    for (const IntKey& k : AchievementOldSteps) add(list, k);
    for (const auto& k : {MaxExperience, CurrentExperience, CenturionAmmo, RageXP,
                          TimeToRewardInMilliseconds})
        add(list, k);
    for (const auto& k : {EquippedWeapon, DoubleAmmoState, LastSavedCampaignDate, PlayerName,
                          OldPromoCode, ChosenLanguage})
        add(list, k);
    for (const auto& k : {IsCashStorageMoved, HasReceivedPastLevelUpRewards, IsCenturionOwned,
                          PlayerHasBeenRewarded, IsCampaignResetted, IsTimeToRewardSet,
                          IsFirstLoad, IsProfileTutorialShown, PlayerHasRedeemedPromoCode})
        add(list, k);

    for (const ids::Nation& n : ids::kNations) {
        add(list, level_reached(n));
        add(list, enemy_current_power(n));
        add(list, last_enemy_added_power(n));
        add(list, opened_chest(n));
    }
    for (std::string_view w : ids::kWeapons) {
        // Skips the starter, whose empty key would otherwise be listed; 27 weapons give 26 bought
        // flags.
        if (w != ids::kStarterWeapon) add(list, weapon_bought(w));
        add(list, weapon_upgrade_level(w));
        add(list, weapon_upgrade_cost(w));
        for (int s = 0; s < weapon_catalogue::kStatCount; ++s) add(list, weapon_stat(w, s));
    }
    return list;
}

std::string_view form_name(Form f) {
    switch (f) {
        case Form::Int: return "int";
        case Form::Float: return "float";
        case Form::Text: return "text";
        case Form::Bool: return "stored boolean";
        case Form::Bought: return "bought flag";
        case Form::Cash: return "cash text";
    }
    // Reached only by a value outside the cases; with no default label, compilers can warn about a
    // Form left unnamed.
    return "?";
}

namespace remote {
std::string enemy_added_power(const ids::Nation& n) { return join(n.id, kEnemyAddedPowerSuffix); }
}  // namespace remote

}  // namespace keys
