#pragma once
// Every key of the profile, with the form its value is stored in and the default a read passes.
// Fixed keys are constants; the keys built from a nation, a weapon or a position are functions.
// Read and write them through profile::get and profile::set (game/profile.h), so a read always
// passes the key's own default.
//
// Screens that are not built yet have their keys here too, so they take them from this list.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/localization.h"
#include "game/ids.h"

namespace keys {

// How a value is stored.
enum class Form : std::uint8_t {
    Int,
    Float,
    Text,
    Bool,    // the int 1 or 0; reads true only for exactly 1
    Bought,  // the text "Yes" or "No"; absent reads "No"
    Cash,    // plain decimal digits; a text that does not parse reads 0
};

// The type of a form's default.
template <Form F> struct FormDefault;
template <> struct FormDefault<Form::Int> { using type = int; };
template <> struct FormDefault<Form::Float> { using type = float; };
template <> struct FormDefault<Form::Text> { using type = std::string_view; };
template <> struct FormDefault<Form::Bool> { using type = bool; };
template <> struct FormDefault<Form::Bought> { using type = bool; };  // false: "No"
template <> struct FormDefault<Form::Cash> { using type = std::string_view; };  // the stored text

// A key: its text and its default. Fixed keys hold a view of a literal; the key families build
// an owned text, which converts to the view form for the accessors.
template <Form F, class Text = std::string_view>
struct Key {
    using Default = typename FormDefault<F>::type;
    static constexpr Form form = F;

    Text text;
    Default def{};

    // The same key read with another default, for the few reads that name their own (the repair
    // of a value stored by an earlier version).
    constexpr Key with_default(Default d) const { return Key{text, d}; }

    operator Key<F>() const
        requires(!std::is_same_v<Text, std::string_view>)
    {
        return Key<F>{text, def};
    }
};

using IntKey = Key<Form::Int>;
using FloatKey = Key<Form::Float>;
using TextKey = Key<Form::Text>;
using BoolKey = Key<Form::Bool>;
using BoughtKey = Key<Form::Bought>;
using CashKey = Key<Form::Cash>;

template <Form F> using Built = Key<F, std::string>;

// ------------------------------------------------------------------------------ the wallet
inline constexpr CashKey MyCash{"MyCash", "0"};  // earlier installs held an int here
inline constexpr IntKey Diamond{"diamond", 0};
inline constexpr BoolKey IsCashStorageMoved{"IsCashStorageMoved", false};

// ------------------------------------------------------------------------- player and XP
inline constexpr IntKey PlayerLevel{"playerlevel", 1};
inline constexpr FloatKey MaxExperience{"maxExperience", 20000.0f};
inline constexpr FloatKey CurrentExperience{"currentExperience", 0.0f};
inline constexpr BoolKey HasReceivedPastLevelUpRewards{"hasReceivedPastLevelUpRewards", false};

// ----------------------------------------------------------------------- lifetime counters
inline constexpr IntKey TotalMissileHits{"totalmissilehits", 0};
inline constexpr IntKey BombsIntercepted{"bombsintercepted", 0};
inline constexpr IntKey JetHits{"jethits", 0};
inline constexpr IntKey NukesIntercepted{"nukes_intercepted", 0};

// Steps already reported per achievement, in the statistics screen's order: five of missiles,
// bombs, aircraft and nuclear bombs each (target + "_" + kind + "_old_step").
inline constexpr std::array<IntKey, 20> AchievementOldSteps = {{
    {"100_missile_old_step", 0},   {"1000_missile_old_step", 0}, {"10000_missile_old_step", 0},
    {"25000_missile_old_step", 0}, {"50000_missile_old_step", 0},
    {"100_bombs_old_step", 0},     {"1000_bombs_old_step", 0},   {"10000_bombs_old_step", 0},
    {"25000_bombs_old_step", 0},   {"50000_bombs_old_step", 0},
    {"50_jets_old_step", 0},       {"100_jets_old_step", 0},     {"250_jets_old_step", 0},
    {"500_jets_old_step", 0},      {"1000_jets_old_step", 0},
    {"50_nukes_old_step", 0},      {"100_nukes_old_step", 0},    {"150_nukes_old_step", 0},
    {"200_nukes_old_step", 0},     {"250_nukes_old_step", 0},
}};

// ------------------------------------------------------------------- equipment and battle
inline constexpr TextKey EquippedWeapon{"equiped_Weapon", ids::kStarterWeapon};
inline constexpr IntKey AmmoMultiplier{"Ammo_Multiplier", 1};
// "DoubleAmmoNotUsed" while a granted doubling waits, "DoubleAmmoUsed" once a battle took it.
inline constexpr TextKey DoubleAmmoState{"doubleAmmoState", ""};
inline constexpr BoolKey IsCenturionOwned{"IsCenturionOwned", false};
inline constexpr FloatKey CenturionAmmo{"centurionAmmo", 0.0f};
// 1 owned, 0 not; any other value leaves the truck as the scene has it, so not a stored boolean.
inline constexpr IntKey IsLaserTruckOwned{"isLaserTruckOwned", 0};

// ---------------------------------------------------------------------- Rage and its week
// The Rage enemy's power; its default is PowerBar::Rage_maxXP, fixed for the run.
inline constexpr FloatKey RageXP{"RageXP", 200000.0f};
inline constexpr IntKey RageOpenedChest{"Rage_opened_chest", 0};
inline constexpr IntKey HighestXpGained{"highest_xp_gained", 0};
inline constexpr IntKey CampaignXp{"campaign_xp", 0};
inline constexpr IntKey GooglePlayerScoreRank{"google_player_score_rank", 31};  // 31: unranked
inline constexpr BoolKey PlayerHasBeenRewarded{"PlayerHasBeenRewarded", false};
inline constexpr BoolKey IsCampaignResetted{"isCampaignResetted", true};
inline constexpr IntKey CampaignRewardSelector{"campaignRewardSelector", 1};
inline constexpr IntKey Reward1{"reward1", 4000000};
inline constexpr IntKey Reward2{"reward2", 2000000};
inline constexpr IntKey Reward3{"reward3", 1000000};
inline constexpr BoolKey IsTimeToRewardSet{"IsTimeToRewardSet", false};
inline constexpr FloatKey TimeToRewardInMilliseconds{"time_to_reward_in_milliseconds", 0.0f};
// 100-nanosecond ticks since 1 January of year 1 (UTC), as decimal text.
inline constexpr TextKey LastSavedCampaignDate{"Last_saved_campaign_date", "0"};

// ------------------------------------------------------------------------------- menus
inline constexpr IntKey FlakTutorialHasShown{"flak_tutorial_has_shown", 0};
inline constexpr IntKey ButtonsTutorialHasShown{"buttons_tutorial_has_shown", 0};
inline constexpr IntKey AvengerTutorialHasShown{"avenger_tutorial_has_shown", 0};
inline constexpr IntKey MissionsCount{"missions_count", 0};
inline constexpr IntKey HasMissionsBeenAddedToList{"hasMissionsBeenAddedToList", 0};
inline constexpr IntKey SoundState{"SoundState", 0};  // 0 sound on, 1 off
inline constexpr IntKey HelpPanelState{"helpPanelState", 0};
// Link rewards, paid once: any value but 0 counts as paid.
inline constexpr IntKey IsQuelmarotClicked{"isQuelmarotClicked", 0};
inline constexpr IntKey IsYoutubeClicked{"isYoutubeClicked", 0};
inline constexpr IntKey IsTiktokClicked{"isTiktokClicked", 0};
inline constexpr IntKey IsFaceBookClicked{"isFaceBookClicked", 0};
inline constexpr IntKey IsInstagramClicked{"isInstagramClicked", 0};
inline constexpr IntKey IsTwitterClicked{"isTwitterClicked", 0};
inline constexpr IntKey IsDiscordClicked{"isDiscordClicked", 0};

// ---------------------------------------------------------------------- online services
inline constexpr BoolKey IsFirstLoad{"isFirstLoad", true};
inline constexpr TextKey PlayerName{"PlayerName", "You"};  // "You": no name chosen
inline constexpr BoolKey IsProfileTutorialShown{"IsProfileTutorialShown", false};
inline constexpr TextKey OldPromoCode{"old_promo_code", ""};
inline constexpr BoolKey PlayerHasRedeemedPromoCode{"playerHasRedeemedPromoCode", false};
// The player's answer to the ad consent form: 0 not asked yet, 1 consent, 2 no consent.
inline constexpr IntKey AdConsent{"adConsent", 0};
// Openings of the weapons screen counted by its ad pop-up (back to 0 each time it shows).
inline constexpr IntKey ArsenalAdPopupOpens{"arsenalAdPopupOpens", 0};

// ----------------------------------------------------------------------------- the app
// The language last chosen, kept by the app itself; "" until the player picks one.
inline constexpr TextKey ChosenLanguage{eng::Localization::kChosenLanguageKey, ""};

// ------------------------------------------------------------------------------ families
// Nations ("USlevelReached" takes the level stem, the others the nation id).
Built<Form::Int> level_reached(const ids::Nation& n);             // stem + "levelReached", 1
Built<Form::Float> enemy_current_power(const ids::Nation& n);     // default: PowerBar's maximum
Built<Form::Float> last_enemy_added_power(const ids::Nation& n);  // "Last" + N + ..., 0
Built<Form::Int> opened_chest(const ids::Nation& n);              // N + "_opened_chest", 0

// Weapons, by id. An id that is no weapon gives an empty text; so does the starter weapon's
// "bought" flag, which does not exist (it is always owned).
Built<Form::Bought> weapon_bought(std::string_view weapon_id);  // "is" + W + "_Bought"
Built<Form::Int> weapon_upgrade_level(std::string_view weapon_id);  // W + "_upgrade_Level", 0
// W + "_upgrade_Cost", default the catalogue's first upgrade cost.
Built<Form::Int> weapon_upgrade_cost(std::string_view weapon_id);
// W + the suffix of statistic 0..2 (the third is "_reload_Time"), default the catalogue's.
Built<Form::Float> weapon_stat(std::string_view weapon_id, int stat);

// The mission board's stored queue: "mission" + position, the record's JSON text.
Built<Form::Text> mission(int position);

// ------------------------------------------------------------------ the whole catalogue
using DefaultValue = std::variant<int, float, bool, std::string_view>;

struct Entry {
    std::string text;
    Form form = Form::Int;
    DefaultValue def;
};

// Every fixed key, then the families for the seven nations and the 27 weapons, each once.
// The mission queue is open-ended and not listed: is_mission_key tells its keys.
std::vector<Entry> all();
// "mission" followed by decimal digits.
bool is_mission_key(std::string_view text);

std::string_view form_name(Form f);  // "int", "float", "text", "stored boolean", ...

// ------------------------------------------------------------ remote configuration keys
// Not in the profile: names in the fetched configuration, each with the default its readers pass.
namespace remote {
inline constexpr std::string_view IsWinter = "isWinter";              // bool, false
inline constexpr std::string_view NewGameVersion = "newGameVersion";  // text, empty
inline constexpr std::string_view PromoCode = "promo_code";           // text, empty; "Null": none
inline constexpr std::string_view IsDiamondPromo = "isDiamondPromo";  // bool, false
inline constexpr std::string_view PromoRewardAmount = "promo_reward_amount";  // int, 0
inline constexpr std::string_view CombatReportText = "combatReportText";      // text, empty
std::string enemy_added_power(const ids::Nation& n);  // N + "Enemy_AddedPower": float, 0
}  // namespace remote

}  // namespace keys
