/*
 * Names the displayed texts as compile-time strings, so that code uses a constant instead of
 * spelling a key where it needs one. A text is found by two strings: a table, held by a constant
 * directly in texts, and an entry, held by a constant in the nested namespace that follows it.
 * Texts with placeholders also need values under the argument names noted beside them, which come
 * from arg or, for the Rage countdown, from rage_mode. Entry pairs table and entry, and kUsed
 * gathers the pairs by hand, so a new entry constant needs its own row there as well as its text
 * in the locale files.
 */
#pragma once
// The localisation tables and entries the game's code shows (assets/locales/<language>.json), and
// the names of their arguments. Every language holds every entry listed in kUsed.
#include <array>
#include <string_view>

namespace texts {

// The full address of one text. Both halves are needed because entry names repeat between tables:
// "experience" occurs in sceneBattle, sceneMissionStats and experienceBar. Both members have the
// same type, so the compiler accepts a pair written in the wrong order. The views do not own their
// characters; the ones in this header refer to string literals, which last for the whole run,
// while an Entry built from a temporary std::string would dangle.
struct Entry {
    std::string_view table, entry;
};

// --- the seven level-select screens: titles, level numbers, boosters and their notice ---
inline constexpr std::string_view kLevelSelect = "sceneLevelSelect";
namespace level_select {
// The screens' titles, in the order of ids::kNations.
inline constexpr std::array<std::string_view, 7> kTitles = {
    "titleUSA", "titleRussia", "titleIsrael", "titleChina", "titleUkraine", "titleDPRK", "titleIran"};
// The entry and its placeholder are both spelled "level" but play different roles: this constant
// selects the text, while arg::kLevel names the value filled into it. For level 12 the caller asks
// for this entry and passes 12 under arg::kLevel. Renaming one does not rename the other.
inline constexpr std::string_view kLevel = "level";  // {level}
inline constexpr std::string_view kDoubleAmmo = "doubleAmmo";
inline constexpr std::string_view kFreeDiamonds = "freeDiamonds";
inline constexpr std::string_view kAdUnavailable = "adUnavailable";
}  // namespace level_select

// --- the briefing typed on five level-select screens: two sentences per nation ---
inline constexpr std::string_view kBriefing = "sceneBriefing";
namespace briefing {
// One heading serves the whole table, so it stands outside the per-nation records and has a single
// row in kUsed.
inline constexpr std::string_view kHeading = "heading";
// Sentence 0 and 1 of each nation that has a briefing, in the order of ids::kNations.
struct Sentences {
    // Only first and second are entry names. The nation member is the value to match a record by
    // and has no row in kUsed. Its spelling matters: it is "USA" here, while the entry for the
    // same nation's name in nations::kNames is the lower-case "usa".
    std::string_view nation, first, second;
};
// Find a record by its nation member, not by a nation's index. Ukraine and DPRK have no record, so
// the positions differ from the seven-element arrays: Iran is element 4 here but element 6 of
// level_select::kTitles. Using 6 as an index would run past the end, and using 4 for Ukraine would
// give Iran's sentences. The doubled braces are needed because std::array wraps an inner array
// whose elements are themselves brace-initialised structs.
inline constexpr std::array<Sentences, 5> kSentences = {{
    {"USA", "USA0", "USA1"},
    {"Russia", "Russia0", "Russia1"},
    {"Israel", "Israel0", "Israel1"},
    {"China", "China0", "China1"},
    {"Iran", "Iran0", "Iran1"},
}};
}  // namespace briefing

// --- the battle's one-time tutorial panels ---
inline constexpr std::string_view kTutorials = "sceneTutorials";
namespace tutorials {
inline constexpr std::string_view kFlakHeading = "flakHeading";
inline constexpr std::string_view kFlakText = "flakText";
inline constexpr std::string_view kButtonsHeading = "buttonsHeading";
inline constexpr std::string_view kButtonsText = "buttonsText";
inline constexpr std::string_view kAvengerHeading = "avengerHeading";
inline constexpr std::string_view kAvengerText = "avengerText";
// The panels above each have a heading and a text with a common stem (flak, buttons, avenger).
// This entry has no stem because the table holds a single dismiss label for all of them.
inline constexpr std::string_view kDismiss = "dismiss";
}  // namespace tutorials

// --- the battle scenes: HUD, mission goal, pause menu, EMP button, loading tips ---
inline constexpr std::string_view kBattle = "sceneBattle";
namespace battle {
// Needs a value under arg::kWaves. The endless case has its own entry, kWavesEndless, which takes
// no argument, so the caller has to choose the entry before it formats and cannot express
// "endless" through a special number.
inline constexpr std::string_view kWaves = "waves";                // {waves}
inline constexpr std::string_view kWavesEndless = "wavesEndless";
inline constexpr std::string_view kCash = "cash";                  // {cash}, "n0"
inline constexpr std::string_view kExperience = "experience";      // {xp}, "n0"
inline constexpr std::string_view kProtectCapital = "protectCapital";
inline constexpr std::string_view kProtectBank = "protectBank";
inline constexpr std::string_view kProtectOilRig = "protectOilRig";
// The only one of the four kProtect goals that takes an argument. Code that picks a goal and
// formats it in one common step must supply arg::kPercent when this one is chosen.
inline constexpr std::string_view kProtectHomes = "protectHomes";  // {percent}
inline constexpr std::string_view kBuyAmmo = "buyAmmo";            // {price}, "n0"
inline constexpr std::string_view kPaused = "paused";
inline constexpr std::string_view kResume = "resume";
inline constexpr std::string_view kQuit = "quit";
inline constexpr std::string_view kEmp = "emp";
// The size is part of the type, so a sixth name without a change of the 5 does not compile, while
// a 5 raised without a new name leaves an empty view at the end. kUsed lists the elements one by
// one, so a sixth tip also needs a row with battle::kTips[5].
inline constexpr std::array<std::string_view, 5> kTips = {"tip1", "tip2", "tip3", "tip4", "tip5"};
}  // namespace battle

// --- the results screen ---
inline constexpr std::string_view kMissionStats = "sceneMissionStats";
namespace mission_stats {
inline constexpr std::string_view kMissionFailed = "missionFailed";
inline constexpr std::string_view kMissionComplete = "missionComplete";
inline constexpr std::string_view kMissionOver = "missionOver";
inline constexpr std::string_view kExperience = "experience";  // {xp}, "n0"
inline constexpr std::string_view kDouble = "double";
// A separate entry from kDouble, not a variant of it made by formatting: neither has a
// placeholder, so an amount passed along with them has nowhere to go.
inline constexpr std::string_view kDoubleCash = "doubleCash";
// The same notice is kept once per table: "noInternet" here and in sceneRageMode, and
// "sceneStore_No_internet" in sceneStore. A change of wording in one table leaves the others as
// they are.
inline constexpr std::string_view kNoInternet = "noInternet";
// An entry of sceneMissionStats. Inside this namespace the name hides texts::kMenu, which is the
// main menu's table "sceneMenu", so code placed here has to write texts::kMenu to reach the table.
inline constexpr std::string_view kMenu = "menu";
inline constexpr std::string_view kContinue = "continue";
}  // namespace mission_stats

// --- the weapons screen: the equip button's label ---
inline constexpr std::string_view kWeapons = "sceneWeapons";
namespace weapons {
// The table's name is repeated inside the entry's name. The pair is therefore "sceneWeapons" with
// "sceneWeapons_Equip", and dropping the prefix as redundant would ask for a different entry. The
// descriptions in kInfo follow the same pattern.
inline constexpr std::string_view kEquip = "sceneWeapons_Equip";
// The string is a lookup key, so its spelling, with one "p", has to match the locale files
// exactly. Changing it means changing it in every language at the same time.
inline constexpr std::string_view kEquiped = "sceneWeapons_Equiped";
// The weapons' descriptions, by catalogue index.
inline constexpr std::array<std::string_view, 27> kInfo = {
    "sceneWeapons_Info_Flak88Gun",
    "sceneWeapons_Info_M19",
    "sceneWeapons_Info_Shilka",
    "sceneWeapons_Info_Nike_Hercules",
    "sceneWeapons_Info_Avenger",
    "sceneWeapons_Info_Akash",
    "sceneWeapons_Info_Strela10",
    "sceneWeapons_Info_Tunguska",
    "sceneWeapons_Info_TorM2E",
    "sceneWeapons_Info_PantsirS2",
    "sceneWeapons_Info_Iron_Dome",
    "sceneWeapons_Info_NASAMS",
    "sceneWeapons_Info_HQ9",
    "sceneWeapons_Info_S400",
    "sceneWeapons_Info_Patriot",
    "sceneWeapons_Info_Indian_Shilka",
    "sceneWeapons_Info_Starstreak",
    "sceneWeapons_Info_Gepard",
    "sceneWeapons_Info_IRIST",
    "sceneWeapons_Info_DavidSling",
    "sceneWeapons_Info_THAAD",
    "sceneWeapons_Info_S500",
    "sceneWeapons_Info_M163_Vulcan",
    "sceneWeapons_Info_Bavar373",
    "sceneWeapons_Info_Arrow3",
    "sceneWeapons_Info_Skyranger35",
    "sceneWeapons_Info_OSA"
,
};
}  // namespace weapons

// --- the store screen: the rewarded-ad button's label ---
inline constexpr std::string_view kStore = "sceneStore";
namespace store {
// This table mixes two naming styles: this entry and kNoInternet carry the "sceneStore_" prefix,
// while the others in the namespace are bare names. The prefix therefore cannot be added or
// removed by a common rule; use the constants as they are.
inline constexpr std::string_view kWatchAd = "sceneStore_Watch_AD";
inline constexpr std::string_view kNoInternet = "sceneStore_No_internet";
inline constexpr std::string_view kExchangeHeading = "exchangeHeading";
// Takes two values in one call, under arg::kDiamonds and arg::kCash. They are matched by name, so
// each number has to go with its own name; kAdReward below needs only the diamonds.
inline constexpr std::string_view kExchangeRate = "exchangeRate";  // {diamonds} {cash}
inline constexpr std::string_view kExchange = "exchange";
inline constexpr std::string_view kAdHeading = "adHeading";
inline constexpr std::string_view kAdReward = "adReward";  // {diamonds}
inline constexpr std::string_view kTurretHeading = "turretHeading";
inline constexpr std::string_view kTurretInfo = "turretInfo";
inline constexpr std::string_view kRounds = "rounds";
inline constexpr std::string_view kLaserHeading = "laserHeading";
inline constexpr std::string_view kLaserInfo = "laserInfo";
}  // namespace store

// --- the enemy power bars of the level-select screens and the Rage menu, and their chest ---
inline constexpr std::string_view kPowerBar = "powerBar";
namespace power_bar {
inline constexpr std::string_view kEnemyPower = "enemyPower";
inline constexpr std::string_view kRagePower = "ragePower";
inline constexpr std::string_view kCombatReport = "combatReport";
inline constexpr std::string_view kReportBeforeServer = "reportBeforeServer";
inline constexpr std::string_view kChestHeading = "chestHeading";
inline constexpr std::string_view kChestHint = "chestHint";
}  // namespace power_bar

// --- the experience bar of the menu screens and its level-up reward panel ---
inline constexpr std::string_view kExperienceBar = "experienceBar";
namespace experience_bar {
// Same entry name and argument as level_select::kLevel, but in another table, so the two texts can
// differ. Pair this one with kExperienceBar.
inline constexpr std::string_view kLevel = "level";            // {level}
// Unlike the "experience" entries of the battle and the results screen, which take a single {xp},
// this one takes two values. With 5000 points out of 20000 the caller passes 5000 under
// arg::kCurrent and 20000 under arg::kMax; a value passed under arg::kXp matches neither
// placeholder.
inline constexpr std::string_view kExperience = "experience";  // {current}/{max}, "n0"
inline constexpr std::string_view kLevelUp = "levelUp";        // {diamonds}
}  // namespace experience_bar

// --- the mission board: one description per kind of mission, by mission id 0 to 5 ---
inline constexpr std::string_view kLevels = "sceneLevels";
namespace missions {
// The kinds are separate constants and not an array, so nothing in this header turns a mission id
// into an entry. Code that does so has to keep its own mapping in step with the ids. The entry
// names repeat the table's "sceneLevels_" prefix, which is part of the key.
inline constexpr std::string_view kDestroyMissiles = "sceneLevels_Destroy_missiles";
inline constexpr std::string_view kDestroyBombs = "sceneLevels_Destroy_bombs";
inline constexpr std::string_view kDestroyBomber = "sceneLevels_Destroy_bomber";
inline constexpr std::string_view kDestroyMissileJet = "sceneLevels_Destroy_missile_jet";
// Differs from kDestroyNuclearBomb only by its ending, as kDestroyBomber differs from
// kDestroyBombs. These are different missions, and a mix-up compiles and shows a valid but wrong
// description.
inline constexpr std::string_view kDestroyNuclearBomber = "sceneLevels_Destroy_nuclear_bomber";
inline constexpr std::string_view kDestroyNuclearBomb = "sceneLevels_Destroy_nuclear_bomb";
}  // namespace missions

// --- the menus: words several screens share (screen names on buttons and as titles) ---
inline constexpr std::string_view kCommon = "sceneCommon";
namespace common {
inline constexpr std::string_view kSettings = "settings";
inline constexpr std::string_view kArsenal = "arsenal";
// This is the word "store" in the table sceneCommon, not the store screen's table, which is
// texts::kStore. Both are string views, so {kStore, common::kStore} compiles but looks in
// sceneStore for an entry that kUsed does not list there; the right pair is {kCommon,
// common::kStore}. kSettings and kRageMode in this namespace have the same double meaning.
inline constexpr std::string_view kStore = "store";
inline constexpr std::string_view kRageMode = "rageMode";
}  // namespace common

// --- the main menu ---
inline constexpr std::string_view kMenu = "sceneMenu";
namespace menu {
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kPlay = "play";
// The battle's pause menu has its own "quit" in sceneBattle, so the two labels are translated
// separately.
inline constexpr std::string_view kQuit = "quit";
inline constexpr std::string_view kHintHeading = "hintHeading";
// kUsed names these four by index. A fifth hint needs the array size raised and a row for
// menu::kHints[4]; without that row the list does not cover the new text.
inline constexpr std::array<std::string_view, 4> kHints = {"hint1", "hint2", "hint3", "hint4"};
inline constexpr std::string_view kMissions = "missions";  // the mission board's heading
inline constexpr std::string_view kClaim = "claim";        // a complete mission's button
}  // namespace menu

// --- the nation select ---
inline constexpr std::string_view kNations = "sceneNations";
namespace nations {
inline constexpr std::string_view kTitle = "title";
// Nation names, in the order of ids::kNations.
inline constexpr std::array<std::string_view, 7> kNames = {"usa",     "russia", "israel", "china",
                                                           "ukraine", "dprk",   "iran"};
// Reuses the argument name arg::kLevel. The value is the level at which a nation opens, so a
// nation that opens at level 5 is formatted with 5 under "level".
inline constexpr std::string_view kUnlockAt = "unlockAt";  // {level}
inline constexpr std::string_view kRage = "rage";
}  // namespace nations

// --- the settings screen ---
inline constexpr std::string_view kSettings = "sceneSettings";
namespace settings {
inline constexpr std::string_view kSound = "sound";
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kHelp = "help";
inline constexpr std::string_view kHelpHeading = "helpHeading";
// One entry per line of help, so a translation has to fill the same six lines. Leaving a line out
// of the array also breaks the build at settings::kHelpLines[5] if the size is lowered to 5,
// because kUsed is a constant expression and may not read past the end.
inline constexpr std::array<std::string_view, 6> kHelpLines = {"help1", "help2", "help3",
                                                               "help4", "help5", "help6"};
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kFollow = "follow";
inline constexpr std::string_view kGamePage = "gamePage";
inline constexpr std::string_view kLinkRewards = "linkRewards";
}  // namespace settings

// --- the Rage menu ---
inline constexpr std::string_view kRageMode = "sceneRageMode";
namespace rage_mode {
inline constexpr std::string_view kStart = "start";
// The weekly campaign: its countdown, the board's first row before names arrive, the rank
// rewards and the payout panel.
inline constexpr std::string_view kHighestXp = "highestXp";        // {xp}, plain digits
inline constexpr std::string_view kNotStarted = "notStarted";
// "loading" is also an entry of the cloudSave, gameServices and leaderboard tables. Each panel
// pairs the name with its own table, so the right wording depends on the table passed, not on this
// string.
inline constexpr std::string_view kLoading = "loading";
inline constexpr std::string_view kStartsIn = "startsIn";
inline constexpr std::string_view kEndsIn = "endsIn";
inline constexpr std::string_view kNoInternet = "noInternet";
// Has no placeholder for days. If the time left has been split into days, hours, minutes and
// seconds, this entry fits only when the days are zero; otherwise the day part would not appear.
inline constexpr std::string_view kCountdown = "countdown";          // {hours} {minutes} {seconds}
// Needs all four values. With 93,784 seconds left, the split is 1 day (86,400), 2 hours (7,200), 3
// minutes (180) and 4 seconds, passed under kArgDays, kArgHours, kArgMinutes and kArgSeconds.
inline constexpr std::string_view kCountdownDays = "countdownDays";  // and {days}
inline constexpr std::string_view kRanking = "ranking";
inline constexpr std::string_view kRankHeading = "rankHeading";
inline constexpr std::string_view kNameHeading = "nameHeading";
inline constexpr std::string_view kXpHeading = "xpHeading";
// The entry names give the rank bands in ascending order, so rank 7 belongs to element 1. Together
// the bands cover ranks 1 to 30; the default of keys::GooglePlayerScoreRank, 31, falls outside
// them all. A change of the bands has to be made in the translated texts too, as the limits are
// not passed as arguments.
inline constexpr std::array<std::string_view, 3> kRewardRanks = {"ranks1to3", "ranks4to10",
                                                                 "ranks11to30"};
inline constexpr std::string_view kPayoutHeading = "payoutHeading";
inline constexpr std::string_view kPayoutHint = "payoutHint";
// These four are placeholder names, not entries of the table, so they have no rows in kUsed. They
// stand here and not in arg, although arg::kSeconds has the same text as kArgSeconds.
inline constexpr std::string_view kArgDays = "days";
inline constexpr std::string_view kArgHours = "hours";
inline constexpr std::string_view kArgMinutes = "minutes";
inline constexpr std::string_view kArgSeconds = "seconds";
}  // namespace rage_mode

// --- rewarded ads: the house ad, the ad pop-up and the consent form ---
inline constexpr std::string_view kAds = "sceneAds";
namespace ads {
inline constexpr std::string_view kHouseAdHeading = "houseAdHeading";
inline constexpr std::string_view kHouseAdLine = "houseAdLine";
// A different text from rage_mode::kCountdown despite the shared entry name: this one is in
// sceneAds and takes only arg::kSeconds.
inline constexpr std::string_view kCountdown = "countdown";  // {seconds}
inline constexpr std::string_view kRewardReady = "rewardReady";
inline constexpr std::string_view kSkip = "skip";
inline constexpr std::string_view kClose = "close";
// The reward is a placeholder and not part of the translated sentence, so the number shown is
// whatever the caller passes under arg::kDiamonds. It has to be the amount that is really granted.
inline constexpr std::string_view kPopupText = "popupText";  // {diamonds}
inline constexpr std::string_view kPopupWatch = "popupWatch";
inline constexpr std::string_view kPopupLater = "popupLater";
inline constexpr std::string_view kConsentHeading = "consentHeading";
inline constexpr std::string_view kConsentText = "consentText";
inline constexpr std::string_view kConsent = "consent";
inline constexpr std::string_view kNoConsent = "noConsent";
}  // namespace ads
// --- the game-services manager's save and load messages (statistics and start-up panels) ---
inline constexpr std::string_view kCloudSave = "cloudSave";
namespace cloud_save {
// The constant is named like statistics::kSignIn and game_services::kSignIn, but its entry is
// "signInToGooglePlay" and not "signIn". Using one of the others with the table kCloudSave would
// ask for an entry that kUsed does not list there.
inline constexpr std::string_view kSignIn = "signInToGooglePlay";
inline constexpr std::string_view kAlreadySaving = "alreadySaving";
inline constexpr std::string_view kSaveUnsuccessful = "saveUnsuccessful";
inline constexpr std::string_view kSaving = "saving";
inline constexpr std::string_view kSavedSuccessfully = "savedSuccessfully";
inline constexpr std::string_view kAlreadyLoading = "alreadyLoading";
inline constexpr std::string_view kNoSavedData = "noSavedData";
inline constexpr std::string_view kLoadUnsuccessful = "loadUnsuccessful";
// One of three loading messages in this table; kLoadingDots goes with it on the start-up panel,
// and kLoading is separate from both. The entry's text is longer than the constant's name
// suggests, so copy the string and not the name when adding a language.
inline constexpr std::string_view kLoadingData = "loadingData4s";  // the start-up panel's
inline constexpr std::string_view kLoadingDots = "loadingDots";    // the start-up panel's
inline constexpr std::string_view kLoading = "loading";
inline constexpr std::string_view kLoadedSuccessfully = "loadedSuccessfully";
}  // namespace cloud_save

// --- the statistics panel of the nation select, and the statistics texts of the results ---
inline constexpr std::string_view kStatistics = "statistics";
namespace statistics {
inline constexpr std::string_view kOpen = "open";  // the nation select's button
inline constexpr std::string_view kHeading = "heading";
inline constexpr std::string_view kSave = "save";
inline constexpr std::string_view kLoad = "load";
inline constexpr std::string_view kSignIn = "signIn";
inline constexpr std::string_view kLeaderboards = "leaderboards";
inline constexpr std::string_view kAchievements = "achievements";
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kAlreadySignedIn = "alreadySignedIn";
inline constexpr std::string_view kMissiles = "missiles";        // {missile_hits}
// Entry and argument names differ throughout these counters: the entry is "bombs", while its
// placeholder is {bomb_intercepted}, in the singular. Take the placeholder from
// arg::kBombIntercepted, since a name that is off by one letter is a different argument.
inline constexpr std::string_view kBombs = "bombs";              // {bomb_intercepted}
inline constexpr std::string_view kJets = "jets";                // {jets_hits}
inline constexpr std::string_view kNukes = "nukes";              // {nukes_hits}
inline constexpr std::string_view kCashEarned = "cashEarned";    // {cash_earned}
// The constant arg::kBuildingsLost has the same name but holds "buildings_lost". This one selects
// the text, and the one in arg labels the number passed to it.
inline constexpr std::string_view kBuildingsLost = "buildingsLost";  // {buildings_lost}
// {missile_hits} {bomb_intercepted} {jets_hits}
inline constexpr std::string_view kKills = "kills";
}  // namespace statistics

// --- the game-services platform's screens: sign-in panel, achievements, leaderboards ---
inline constexpr std::string_view kGameServices = "gameServices";
namespace game_services {
inline constexpr std::string_view kSignInTitle = "signInTitle";
inline constexpr std::string_view kAccountName = "accountName";
inline constexpr std::string_view kPassword = "password";
// The same entry name as statistics::kSignIn, in another table: this label belongs to the sign-in
// panel, the other to the statistics panel.
inline constexpr std::string_view kSignIn = "signIn";
inline constexpr std::string_view kCancel = "cancel";
inline constexpr std::string_view kSigningIn = "signingIn";
inline constexpr std::string_view kWrongPassword = "wrongPassword";
inline constexpr std::string_view kBadAccount = "badAccount";
inline constexpr std::string_view kUnreachable = "unreachable";
inline constexpr std::string_view kAchievementsTitle = "achievementsTitle";
inline constexpr std::string_view kLeaderboardsTitle = "leaderboardsTitle";
// Here entry and placeholder are both "steps", so game_services::kSteps and arg::kSteps hold equal
// strings. Use each in its own role all the same, so that either can be renamed alone.
inline constexpr std::string_view kSteps = "steps";  // {steps}
inline constexpr std::string_view kNoAchievements = "noAchievements";
inline constexpr std::string_view kNoLeaderboards = "noLeaderboards";
inline constexpr std::string_view kNotSignedIn = "notSignedIn";
inline constexpr std::string_view kLoading = "loading";
inline constexpr std::string_view kClose = "close";
}  // namespace game_services

// --- the free-offers panel of the main menu: promotion codes ---
inline constexpr std::string_view kFreeOffers = "freeOffers";
namespace free_offers {
inline constexpr std::string_view kButton = "button";
inline constexpr std::string_view kHeading = "heading";
inline constexpr std::string_view kInfo = "info";
inline constexpr std::string_view kPlaceholder = "placeholder";
inline constexpr std::string_view kRedeem = "redeem";
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kCheckInternet = "checkInternet";
inline constexpr std::string_view kAlreadyRedeemed = "alreadyRedeemed";
inline constexpr std::string_view kInvalidCode = "invalidCode";
// This and kCashReward take the same argument, arg::kAmount, so the currency is decided by the
// entry alone. For a reward of 50, choosing the wrong one still gives a complete sentence, with 50
// of the wrong currency.
inline constexpr std::string_view kDiamondReward = "diamondReward";  // {amount}, "n0"
inline constexpr std::string_view kCashReward = "cashReward";        // {amount}, "n0"
}  // namespace free_offers

// --- the main menu's update notice ---
inline constexpr std::string_view kGameUpdate = "gameUpdate";
namespace game_update {
inline constexpr std::string_view kHeading = "heading";
inline constexpr std::string_view kBody = "body";
}  // namespace game_update

// --- the online leaderboard panel of the nation select ---
inline constexpr std::string_view kLeaderboard = "leaderboard";
namespace leaderboard {
inline constexpr std::string_view kButton = "button";
// The tabs below are reached by position, so their order has to stay equal to the order of the
// boards: element 0 is the level board and element 4 the nuclear bombs. Reordering the names alone
// would put a wrong label on a board without any error.
inline constexpr std::string_view kHeading = "heading";
// The five tabs, in board order.
inline constexpr std::array<std::string_view, 5> kTabs = {"tabLevel", "tabMissiles", "tabBombs",
                                                          "tabAircraft", "tabNukes"};
inline constexpr std::string_view kRank = "rank";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kLoading = "loading";
// The label for the player's own name, separate from kName, which is the column heading beside
// kRank and kScore.
inline constexpr std::string_view kYourName = "yourName";
inline constexpr std::string_view kNamePlaceholder = "namePlaceholder";
inline constexpr std::string_view kSave = "save";
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kTutorialHeading = "tutorialHeading";
inline constexpr std::string_view kTutorialText = "tutorialText";
inline constexpr std::string_view kTutorialOk = "tutorialOk";
}  // namespace leaderboard

// Argument names.
namespace arg {
// Each constant from here on must equal the text between the braces in every language's file. A
// renamed argument therefore has to change here and in all the translations together. The names
// are shared between tables: "xp", for example, serves the battle, the results screen and the Rage
// menu.
inline constexpr std::string_view kWaves = "waves";
inline constexpr std::string_view kCash = "cash";
inline constexpr std::string_view kXp = "xp";
inline constexpr std::string_view kPercent = "percent";
inline constexpr std::string_view kPrice = "price";
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kCurrent = "current";
inline constexpr std::string_view kMax = "max";
inline constexpr std::string_view kDiamonds = "diamonds";
inline constexpr std::string_view kSeconds = "seconds";
// Written with an underscore, while the entry statistics::kCashEarned is "cashEarned". It is also
// distinct from kCash above, which fills the {cash} placeholders of the battle and the store.
inline constexpr std::string_view kCashEarned = "cash_earned";
inline constexpr std::string_view kBuildingsLost = "buildings_lost";
inline constexpr std::string_view kMissileHits = "missile_hits";
inline constexpr std::string_view kBombIntercepted = "bomb_intercepted";
inline constexpr std::string_view kJetsHits = "jets_hits";
inline constexpr std::string_view kNukesHits = "nukes_hits";
inline constexpr std::string_view kSteps = "steps";
inline constexpr std::string_view kAmount = "amount";
}  // namespace arg

// The length is deduced by to_array, so a row can be added without touching a count. In each row
// the unqualified name is a table and the qualified one an entry. Nothing ties the rows to the
// constants above: an entry left out still compiles, but is then not covered by the list. A
// table's rows need not be adjacent: rage_mode::kStart stands well before the rest of
// sceneRageMode, and kMenu and kContinue of the results screen stand after the missions, so search
// for the table before adding a row.
inline constexpr auto kUsed = std::to_array<Entry>({
    {kLevelSelect, level_select::kTitles[0]},
    {kLevelSelect, level_select::kTitles[1]},
    {kLevelSelect, level_select::kTitles[2]},
    {kLevelSelect, level_select::kTitles[3]},
    {kLevelSelect, level_select::kTitles[4]},
    {kLevelSelect, level_select::kTitles[5]},
    {kLevelSelect, level_select::kTitles[6]},
    {kLevelSelect, level_select::kLevel},
    {kLevelSelect, level_select::kDoubleAmmo},
    {kLevelSelect, level_select::kFreeDiamonds},
    {kLevelSelect, level_select::kAdUnavailable},
    {kBriefing, briefing::kHeading},
    {kBriefing, briefing::kSentences[0].first},
    {kBriefing, briefing::kSentences[0].second},
    {kBriefing, briefing::kSentences[1].first},
    {kBriefing, briefing::kSentences[1].second},
    {kBriefing, briefing::kSentences[2].first},
    {kBriefing, briefing::kSentences[2].second},
    {kBriefing, briefing::kSentences[3].first},
    {kBriefing, briefing::kSentences[3].second},
    {kBriefing, briefing::kSentences[4].first},
    {kBriefing, briefing::kSentences[4].second},
    {kTutorials, tutorials::kFlakHeading},
    {kTutorials, tutorials::kFlakText},
    {kTutorials, tutorials::kButtonsHeading},
    {kTutorials, tutorials::kButtonsText},
    {kTutorials, tutorials::kAvengerHeading},
    {kTutorials, tutorials::kAvengerText},
    {kTutorials, tutorials::kDismiss},
    {kBattle, battle::kWaves},
    {kBattle, battle::kWavesEndless},
    {kBattle, battle::kCash},
    {kBattle, battle::kExperience},
    {kBattle, battle::kProtectCapital},
    {kBattle, battle::kProtectBank},
    {kBattle, battle::kProtectOilRig},
    {kBattle, battle::kProtectHomes},
    {kBattle, battle::kBuyAmmo},
    {kBattle, battle::kPaused},
    {kBattle, battle::kResume},
    {kBattle, battle::kQuit},
    {kBattle, battle::kEmp},
    {kBattle, battle::kTips[0]},
    {kBattle, battle::kTips[1]},
    {kBattle, battle::kTips[2]},
    {kBattle, battle::kTips[3]},
    {kBattle, battle::kTips[4]},
    {kMissionStats, mission_stats::kMissionFailed},
    {kMissionStats, mission_stats::kMissionComplete},
    {kMissionStats, mission_stats::kMissionOver},
    {kMissionStats, mission_stats::kExperience},
    {kMissionStats, mission_stats::kDouble},
    {kMissionStats, mission_stats::kDoubleCash},
    {kMissionStats, mission_stats::kNoInternet},
    {kWeapons, weapons::kEquip},
    {kWeapons, weapons::kEquiped},
    {kWeapons, weapons::kInfo[0]},
    {kWeapons, weapons::kInfo[1]},
    {kWeapons, weapons::kInfo[2]},
    {kWeapons, weapons::kInfo[3]},
    {kWeapons, weapons::kInfo[4]},
    {kWeapons, weapons::kInfo[5]},
    {kWeapons, weapons::kInfo[6]},
    {kWeapons, weapons::kInfo[7]},
    {kWeapons, weapons::kInfo[8]},
    {kWeapons, weapons::kInfo[9]},
    {kWeapons, weapons::kInfo[10]},
    {kWeapons, weapons::kInfo[11]},
    {kWeapons, weapons::kInfo[12]},
    {kWeapons, weapons::kInfo[13]},
    {kWeapons, weapons::kInfo[14]},
    {kWeapons, weapons::kInfo[15]},
    {kWeapons, weapons::kInfo[16]},
    {kWeapons, weapons::kInfo[17]},
    {kWeapons, weapons::kInfo[18]},
    {kWeapons, weapons::kInfo[19]},
    {kWeapons, weapons::kInfo[20]},
    {kWeapons, weapons::kInfo[21]},
    {kWeapons, weapons::kInfo[22]},
    {kWeapons, weapons::kInfo[23]},
    {kWeapons, weapons::kInfo[24]},
    {kWeapons, weapons::kInfo[25]},
    {kWeapons, weapons::kInfo[26]},
    {kStore, store::kWatchAd},
    {kStore, store::kNoInternet},
    {kStore, store::kExchangeHeading},
    {kStore, store::kExchangeRate},
    {kStore, store::kExchange},
    {kStore, store::kAdHeading},
    {kStore, store::kAdReward},
    {kStore, store::kTurretHeading},
    {kStore, store::kTurretInfo},
    {kStore, store::kRounds},
    {kStore, store::kLaserHeading},
    {kStore, store::kLaserInfo},
    {kPowerBar, power_bar::kEnemyPower},
    {kPowerBar, power_bar::kRagePower},
    {kPowerBar, power_bar::kCombatReport},
    {kPowerBar, power_bar::kReportBeforeServer},
    {kPowerBar, power_bar::kChestHeading},
    {kPowerBar, power_bar::kChestHint},
    {kExperienceBar, experience_bar::kLevel},
    {kExperienceBar, experience_bar::kExperience},
    {kExperienceBar, experience_bar::kLevelUp},
    {kLevels, missions::kDestroyMissiles},
    {kLevels, missions::kDestroyBombs},
    {kLevels, missions::kDestroyBomber},
    {kLevels, missions::kDestroyMissileJet},
    {kLevels, missions::kDestroyNuclearBomber},
    {kLevels, missions::kDestroyNuclearBomb},
    {kMissionStats, mission_stats::kMenu},
    {kMissionStats, mission_stats::kContinue},
    {kCommon, common::kSettings},
    {kCommon, common::kArsenal},
    {kCommon, common::kStore},
    {kCommon, common::kRageMode},
    {kMenu, menu::kTitle},
    {kMenu, menu::kPlay},
    {kMenu, menu::kQuit},
    {kMenu, menu::kHintHeading},
    {kMenu, menu::kHints[0]},
    {kMenu, menu::kHints[1]},
    {kMenu, menu::kHints[2]},
    {kMenu, menu::kHints[3]},
    {kMenu, menu::kMissions},
    {kMenu, menu::kClaim},
    {kNations, nations::kTitle},
    {kNations, nations::kNames[0]},
    {kNations, nations::kNames[1]},
    {kNations, nations::kNames[2]},
    {kNations, nations::kNames[3]},
    {kNations, nations::kNames[4]},
    {kNations, nations::kNames[5]},
    {kNations, nations::kNames[6]},
    {kNations, nations::kUnlockAt},
    {kNations, nations::kRage},
    {kSettings, settings::kSound},
    {kSettings, settings::kLanguage},
    {kSettings, settings::kHelp},
    {kSettings, settings::kHelpHeading},
    {kSettings, settings::kHelpLines[0]},
    {kSettings, settings::kHelpLines[1]},
    {kSettings, settings::kHelpLines[2]},
    {kSettings, settings::kHelpLines[3]},
    {kSettings, settings::kHelpLines[4]},
    {kSettings, settings::kHelpLines[5]},
    {kSettings, settings::kClose},
    {kSettings, settings::kFollow},
    {kSettings, settings::kGamePage},
    {kSettings, settings::kLinkRewards},
    {kRageMode, rage_mode::kStart},
    {kAds, ads::kHouseAdHeading},
    {kAds, ads::kHouseAdLine},
    {kAds, ads::kCountdown},
    {kAds, ads::kRewardReady},
    {kAds, ads::kSkip},
    {kAds, ads::kClose},
    {kAds, ads::kPopupText},
    {kAds, ads::kPopupWatch},
    {kAds, ads::kPopupLater},
    {kAds, ads::kConsentHeading},
    {kAds, ads::kConsentText},
    {kAds, ads::kConsent},
    {kAds, ads::kNoConsent},
    {kCloudSave, cloud_save::kSignIn},
    {kCloudSave, cloud_save::kAlreadySaving},
    {kCloudSave, cloud_save::kSaveUnsuccessful},
    {kCloudSave, cloud_save::kSaving},
    {kCloudSave, cloud_save::kSavedSuccessfully},
    {kCloudSave, cloud_save::kAlreadyLoading},
    {kCloudSave, cloud_save::kNoSavedData},
    {kCloudSave, cloud_save::kLoadUnsuccessful},
    {kCloudSave, cloud_save::kLoadingData},
    {kCloudSave, cloud_save::kLoadingDots},
    {kCloudSave, cloud_save::kLoading},
    {kCloudSave, cloud_save::kLoadedSuccessfully},
    {kStatistics, statistics::kOpen},
    {kStatistics, statistics::kHeading},
    {kStatistics, statistics::kSave},
    {kStatistics, statistics::kLoad},
    {kStatistics, statistics::kSignIn},
    {kStatistics, statistics::kLeaderboards},
    {kStatistics, statistics::kAchievements},
    {kStatistics, statistics::kClose},
    {kStatistics, statistics::kAlreadySignedIn},
    {kStatistics, statistics::kMissiles},
    {kStatistics, statistics::kBombs},
    {kStatistics, statistics::kJets},
    {kStatistics, statistics::kNukes},
    {kStatistics, statistics::kCashEarned},
    {kStatistics, statistics::kBuildingsLost},
    {kStatistics, statistics::kKills},
    {kGameServices, game_services::kSignInTitle},
    {kGameServices, game_services::kAccountName},
    {kGameServices, game_services::kPassword},
    {kGameServices, game_services::kSignIn},
    {kGameServices, game_services::kCancel},
    {kGameServices, game_services::kSigningIn},
    {kGameServices, game_services::kWrongPassword},
    {kGameServices, game_services::kBadAccount},
    {kGameServices, game_services::kUnreachable},
    {kGameServices, game_services::kAchievementsTitle},
    {kGameServices, game_services::kLeaderboardsTitle},
    {kGameServices, game_services::kSteps},
    {kGameServices, game_services::kNoAchievements},
    {kGameServices, game_services::kNoLeaderboards},
    {kGameServices, game_services::kNotSignedIn},
    {kGameServices, game_services::kLoading},
    {kGameServices, game_services::kClose},
    {kFreeOffers, free_offers::kButton},
    {kFreeOffers, free_offers::kHeading},
    {kFreeOffers, free_offers::kInfo},
    {kFreeOffers, free_offers::kPlaceholder},
    {kFreeOffers, free_offers::kRedeem},
    {kFreeOffers, free_offers::kClose},
    {kFreeOffers, free_offers::kCheckInternet},
    {kFreeOffers, free_offers::kAlreadyRedeemed},
    {kFreeOffers, free_offers::kInvalidCode},
    {kFreeOffers, free_offers::kDiamondReward},
    {kFreeOffers, free_offers::kCashReward},
    {kGameUpdate, game_update::kHeading},
    {kGameUpdate, game_update::kBody},
    {kLeaderboard, leaderboard::kButton},
    {kLeaderboard, leaderboard::kHeading},
    {kLeaderboard, leaderboard::kTabs[0]},
    {kLeaderboard, leaderboard::kTabs[1]},
    {kLeaderboard, leaderboard::kTabs[2]},
    {kLeaderboard, leaderboard::kTabs[3]},
    {kLeaderboard, leaderboard::kTabs[4]},
    {kLeaderboard, leaderboard::kRank},
    {kLeaderboard, leaderboard::kName},
    {kLeaderboard, leaderboard::kScore},
    {kLeaderboard, leaderboard::kLoading},
    {kLeaderboard, leaderboard::kYourName},
    {kLeaderboard, leaderboard::kNamePlaceholder},
    {kLeaderboard, leaderboard::kSave},
    {kLeaderboard, leaderboard::kClose},
    {kLeaderboard, leaderboard::kTutorialHeading},
    {kLeaderboard, leaderboard::kTutorialText},
    {kLeaderboard, leaderboard::kTutorialOk},
    {kRageMode, rage_mode::kHighestXp},
    {kRageMode, rage_mode::kNotStarted},
    {kRageMode, rage_mode::kLoading},
    {kRageMode, rage_mode::kStartsIn},
    {kRageMode, rage_mode::kEndsIn},
    {kRageMode, rage_mode::kNoInternet},
    {kRageMode, rage_mode::kCountdown},
    {kRageMode, rage_mode::kCountdownDays},
    {kRageMode, rage_mode::kRanking},
    {kRageMode, rage_mode::kRankHeading},
    {kRageMode, rage_mode::kNameHeading},
    {kRageMode, rage_mode::kXpHeading},
    {kRageMode, rage_mode::kRewardRanks[0]},
    {kRageMode, rage_mode::kRewardRanks[1]},
    {kRageMode, rage_mode::kRewardRanks[2]},
    {kRageMode, rage_mode::kPayoutHeading},
    {kRageMode, rage_mode::kPayoutHint},
});

}  // namespace texts
