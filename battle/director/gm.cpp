/*
 * Runs a battle from set-up to its end. awake() loads saved progress and picks the loss limit,
 * start() collects the city and launches the attack coroutines, and update() redraws the HUD and
 * tests for an end each frame. The two missile launchers spend the shared AttackTimer, one per
 * finished salvo, while drones and aircraft have counters of their own. Once the timer is at zero,
 * update() tries to finish the battle. The three end methods share BookExperience(), so XP is
 * doubled and booked once even if a second end follows.
 */
#include "battle/director/gm.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "battle/attackers/enemy_follow.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/texts.h"
#include "campaign/level_changer.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/report.h"
#include "engine/core/world.h"

namespace {

constexpr std::string_view kDprkScene = "DPRK";

// The attackers whose presence holds back the completion, in the order they are looked for.
constexpr std::array<std::string_view, 5> kAttackerTags = {
    ids::tag::kMissile, ids::tag::kBomber, ids::tag::kJet, ids::tag::kBomb,
    ids::tag::kClusterSubmunition,
};

// Where each launcher's salvo slots enter the sky (x ranges, both ends included).
struct Span {
    float lo, hi;
};
// Missile i of a salvo reads slot i without a bounds check, so a salvo must never be larger than
// its table: the first launcher sends at most 8, the second at most 5.
constexpr std::array<Span, 8> kSlots1 = {{
    {9.0f, 11.4f}, {5.0f, 6.4f}, {-5.4f, 3.4f}, {-12.0f, -9.0f},
    {-28.4f, -20.3f}, {-37.0f, -34.7f}, {12.7f, 16.6f}, {33.6f, 37.7f},
}};
constexpr std::array<Span, 5> kSlots2 = {{
    {20.0f, 37.4f}, {6.0f, 19.4f}, {-9.4f, 5.4f}, {-19.0f, -10.0f}, {-37.4f, -20.3f},
}};

// Missiles take only the x of a building; this common height replaces its y.
constexpr float kMissileTargetY = -16.0f;
constexpr float kFirstLauncherDelay = 4.0f;
constexpr float kSecondLauncherDelay = 9.0f;
// A large count, not a special value: it is still counted down. Drones come at least 10 s apart,
// so 1000 of them last more than two and a half hours.
constexpr int kEndlessCount = 1000;

bool in_scene(std::string_view name) {
    return eng::World::current().active_scene_name() == name;
}

bool any_active(std::string_view tag) { return eng::find_with_tag(tag) != nullptr; }

// A whole number from lo to hi, both included.
int whole(int lo, int hi) { return eng::game_random().range(lo, hi + 1); }
float uniform(float lo, float hi) { return eng::game_random().range(lo, hi); }

// Doubles without signed overflow, which would be undefined behaviour. 1073741823 still doubles to
// 2147483646; one more is clamped to INT_MAX.
int doubled(int v) {
    if (v > INT_MAX / 2) return INT_MAX;
    if (v < INT_MIN / 2) return INT_MIN;
    return v * 2;
}

// Links a nation's level stem to its static counter, so awake() and MissionComplete() can loop or
// look up by nation. An unknown stem gives null, which both callers test before writing.
int* level_reached_field(std::string_view stem) {
    if (stem == "US") return &GM::USlevelReached;
    if (stem == "Russia") return &GM::RussialevelReached;
    if (stem == "Israel") return &GM::IsraellevelReached;
    if (stem == "China") return &GM::ChinalevelReached;
    if (stem == "Ukraine") return &GM::UkrainelevelReached;
    if (stem == "DPRK") return &GM::DPRKlevelReached;
    if (stem == "Iran") return &GM::IranlevelReached;
    return nullptr;
}

// The template at index i of a list, or null.
const eng::GameObject* pick(const std::vector<eng::Ref<eng::GameObject>>& list, int i) {
    // An index beyond the list is a normal case: a level may draw aircraft 2 while the scene lists
    // only two. The null makes the caller skip that spawn.
    if (i < 0 || size_t(i) >= list.size()) return nullptr;
    return list[size_t(i)].get();
}

// Adds the booked XP to the working copy and stores it.
void add_to_experience_bar(int xp) {
    ExperienceBar::currentExperience += float(xp);
    profile::set(keys::CurrentExperience, ExperienceBar::currentExperience);
}

// A HUD label's binding, made on its first draw; later draws only change its argument.
eng::LocalizedText* hud_binding(const eng::Ref<eng::Text>& label,
                                eng::Ref<eng::LocalizedText>& binding, std::string_view entry) {
    eng::Text* t = label.get();
    if (!t) return nullptr;
    eng::LocalizedText* b = binding.get();
    // A label replaced since the last draw no longer matches its binding, so it is bound afresh.
    if (!b || b->text.get() != t) {
        b = &eng::LocalizedText::bind(*t, texts::kBattle, entry);
        binding = eng::Ref<eng::LocalizedText>(b);
    }
    return b;
}

}  // namespace

float GM::lost_share(float lost, float start) {
    // Written as a negation so that NaN also ends here, along with zero and negative starts.
    if (!(start > 0.0f)) return 0.0f;
    const float share = lost / start * 100.0f;
    // One building of 8 is 12.5 and becomes 12; three of 8 are 37.5 and become 38.
    return float(eng::round_half_even(double(share)));
}

void GM::WriteReport(eng::Report& report) {
    report.set("mission_end_state", mission_end_state);
    report.set("lostInfraPercentage", lostInfraPercentage);
    report.set("missilehit", missilehit);
    report.set("jethit", jethit);
    report.set("Bombhit", Bombhit);
    report.set("nukehit", nukehit);
    report.set("startInfra", startInfra);
    report.set("lostInfra", lostInfra);
    report.set("Experience", Experience);
    report.set("Cash", Cash);
    report.set("AttackTimer", AttackTimer);
    report.set("levelBeingPlayed", levelBeingPlayed);
    report.set("IsBankRageMode", IsBankRageMode);
    report.set("IsCapitalRageMode", IsCapitalRageMode);
    report.set("IsOilRigRageMode", IsOilRigRageMode);
    report.set("IsProtectedBuildingHit", IsProtectedBuildingHit);
    report.set("USlevelReached", USlevelReached);
    report.set("RussialevelReached", RussialevelReached);
    report.set("IsraellevelReached", IsraellevelReached);
    report.set("ChinalevelReached", ChinalevelReached);
    report.set("UkrainelevelReached", UkrainelevelReached);
    report.set("DPRKlevelReached", DPRKlevelReached);
    report.set("IranlevelReached", IranlevelReached);
    // winPercentage belongs to an instance, unlike the fields above, so it is left out when no
    // director is live.
    if (GM* gm = live.get()) report.set("winPercentage", gm->winPercentage);
}

// ------------------------------------------------------------------------ creation and set-up

void GM::awake() {
    live = this;
    for (const ids::Nation& n : ids::kNations)
        if (int* field = level_reached_field(n.level_stem))
            *field = profile::get(keys::level_reached(n));

    // The limit is the share of the city that may be lost. The Rage variants use 100, which a loss
    // must exceed to fail the battle, so losing every building once does not trigger
    // MissionFailed().
    std::string_view mission;
    std::vector<eng::LocArg> args;
    if (IsCapitalRageMode) {
        winPercentage = 100;
        mission = texts::battle::kProtectCapital;
    } else if (IsBankRageMode) {
        winPercentage = 100;
        mission = texts::battle::kProtectBank;
    } else if (IsOilRigRageMode) {
        winPercentage = 100;
        mission = texts::battle::kProtectOilRig;
    } else {
        if (levelBeingPlayed <= 9)
            winPercentage = whole(70, 79);
        else if (levelBeingPlayed <= 19)
            winPercentage = whole(50, 59);
        else
            winPercentage = whole(30, 39);
        mission = texts::battle::kProtectHomes;
        // The player is told the share to keep, not the share that may go: a limit of 75 is shown
        // as 25.
        args.push_back({std::string(texts::arg::kPercent), eng::plain_int(100 - winPercentage)});
    }
    if (eng::Text* text = target_of_the_mission_text.get())
        eng::LocalizedText::bind(*text, texts::kBattle, mission, args);
    start_routine(TurnOffMissionText());
}

eng::Routine GM::TurnOffMissionText() {
    co_await eng::wait_seconds(3.5f);
    // The label is fetched again after the wait because it may have been destroyed in those 3.5 s.
    if (eng::Text* text = target_of_the_mission_text.get()) text->game_object().set_active(false);
}

void GM::start() {
    if (eng::GameObject* turret = centurion.get())
        turret->set_active(profile::get(keys::IsCenturionOwned));

    // Both lists start in the same order, but the first launcher later reverses buildingslocation
    // alone, so an index must not be used across the two after that. Positions are taken once and
    // stay listed when a building falls, so salvos can still aim at its site.
    std::vector<eng::GameObject*> found;
    eng::World::current().find_all_with_tag(ids::tag::kBuildings, found);
    buildings.clear();
    buildingslocation.clear();
    buildings.reserve(found.size());
    buildingslocation.reserve(found.size());
    for (eng::GameObject* b : found) {
        buildings.emplace_back(b);
        const eng::Vec3 p = b->transform().position();
        buildingslocation.push_back({p.x, p.y});
    }

    // The counters are static and would carry the last battle's totals into this one.
    // levelBeingPlayed and AttackTimer are left alone because they were set before the scene
    // loaded and describe this battle.
    missioncompleted = false;
    missionfailed = false;
    xp_booked_ = false;
    lostInfra = 0;
    missilehit = jethit = Bombhit = nukehit = 0;
    Experience = Cash = 0;
    // The city is measured in buildings, so lostInfra has to grow by the same unit for the
    // percentage to hold.
    startInfra = float(buildings.size());
    // A protected building lost in an earlier battle must not end this one.
    IsProtectedBuildingHit = false;

    if (eng::AudioSource* a = alarm.get()) a->play();
    mission_end_state = 0;

    const bool rage = is_rage_battle();
    start_routine(SpawnEnemymissile1());
    // Rage passes this test too, as it is played as level 25.
    if (levelBeingPlayed >= 5) start_routine(SpawnEnemymissile2());

    if (rage || (levelBeingPlayed >= 3 && levelBeingPlayed <= 15)) {
        // Level 3 sends 1 drone and level 15 sends 13; later ordinary levels send none.
        number_of_drones_to_spawn = rage ? kEndlessCount : levelBeingPlayed - 2;
        droneFirstSpawnTime = uniform(10.0f, 15.0f);
        start_routine(SpawnShahedDrone());
    }
    if (rage || levelBeingPlayed >= 2) {
        // Level 2 sends 1 aircraft, level 10 sends 9.
        number_of_aircraft_to_spawn = rage ? kEndlessCount : levelBeingPlayed - 1;
        aircraft_first_spawn_time = uniform(3.0f, 6.0f);
        number_of_aircrafts_spawned = 0;
        number_of_aircrafts_before_overspawn = 6;
        start_routine(SpawnAircraft());
    }
}

void GM::on_destroy() {
    // If another director has already put itself in live, its reference must survive the end of
    // this one.
    if (live.get() == this) live.reset();
}

// ------------------------------------------------------------------------ every frame

void GM::RefreshHud() {
    const bool endless = is_rage_battle();
    // hud_drawn_ forces the first draw, since a fresh battle's Cash of 0 equals the cached 0 and
    // would otherwise leave the label unset. Wave changes are ignored in endless mode, where the
    // text has no number.
    if (!hud_drawn_ || endless != shown_endless_ || (!endless && AttackTimer != shown_waves_)) {
        std::string_view entry = endless ? texts::battle::kWavesEndless : texts::battle::kWaves;
        if (eng::LocalizedText* b = hud_binding(Wavestext, wavesBinding_, entry)) {
            if (!endless) b->set_arg(texts::arg::kWaves, eng::plain_int(AttackTimer));
            b->set_entry(entry);
        }
    }
    if (!hud_drawn_ || Cash != shown_cash_) {
        if (eng::LocalizedText* b = hud_binding(Cashtext, cashBinding_, texts::battle::kCash))
            b->set_arg(texts::arg::kCash, eng::format_n0(Cash));
    }
    if (!hud_drawn_ || Experience != shown_xp_) {
        if (eng::LocalizedText* b =
                hud_binding(experiencetext, experienceBinding_, texts::battle::kExperience))
            b->set_arg(texts::arg::kXp, eng::format_n0(Experience));
    }
    shown_endless_ = endless;
    shown_waves_ = AttackTimer;
    shown_cash_ = Cash;
    shown_xp_ = Experience;
    hud_drawn_ = true;
}

void GM::update() {
    RefreshHud();
    // Must come before the end tests: the failure test and MissionComplete() both read this
    // frame's value.
    lostInfraPercentage = lost_share(lostInfra, startInfra);

    // The ends run in this order every frame, also after an end: a completed battle still
    // fails if the city falls before the results load.
    if (lostInfraPercentage > float(winPercentage) && !missionfailed &&
        !any_active(ids::tag::kNukeExplosion)) {
        // Set here rather than in MissionFailed(), so the test above passes once. The limit itself
        // is still allowed: with 75, a loss of 75 goes on and 76 fails. An active nuclear
        // explosion holds the failure back until it is gone.
        missionfailed = true;
        MissionFailed();
    }
    if (IsProtectedBuildingHit && !missioncompleted && !any_active(ids::tag::kNukeExplosion))
        MissionOver();
    // A negative count (never written by a button) reads as no waves left, as the launchers do.
    if (AttackTimer <= 0) {
        if (is_rage_battle())
            MissionOver();  // clears the Rage flags, so it runs once
        else if (!missioncompleted)
            MissionComplete();
    }
}

// ------------------------------------------------------------------------ the ends

bool GM::BookExperience() {
    // The ends can follow one another, for example a completed battle whose city then falls.
    // Without this flag the XP would be doubled and added to the bar twice.
    if (xp_booked_) return false;
    xp_booked_ = true;
    Experience = doubled(Experience);
    return true;
}

void GM::MissionFailed() {
    IsBankRageMode = IsCapitalRageMode = IsOilRigRageMode = false;
    if (BookExperience()) add_to_experience_bar(Experience);
    // Written even when the XP was already booked, so a completed battle that then fails changes
    // its result from 1 to 0.
    mission_end_state = 0;
    LevelChanger::fade = true;
}

void GM::MissionOver() {
    missioncompleted = true;
    // Kept in a variable because two steps below depend on it and a second call would return
    // false. Experience is doubled from here on: 150 earned counts as 300 in each record below.
    const bool booking = BookExperience();
    if (booking) {
        if (RageRankingManager::hasCampaignStarted)
            profile::set(keys::CampaignXp, profile::get(keys::CampaignXp) + Experience);
        if (Experience > profile::get(keys::HighestXpGained))
            profile::set(keys::HighestXpGained, Experience);
        profile::set(keys::RageXP, profile::get(keys::RageXP) - float(Experience));
    }
    // With the flags down the battle no longer counts as Rage, so update() takes its ordinary
    // branch next frame; missioncompleted, set above, stops it from calling MissionComplete().
    IsBankRageMode = IsCapitalRageMode = IsOilRigRageMode = false;
    IsProtectedBuildingHit = false;
    if (booking) add_to_experience_bar(Experience);
    mission_end_state = 2;
    LevelChanger::fade = true;
}

void GM::MissionComplete() {
    // Called each frame once the waves are spent, until it gets past these tests. This one keeps a
    // lost battle from being completed, the next waits for the sky to clear. missioncompleted is
    // set only after both, so that update() keeps trying.
    if (lostInfraPercentage > float(winPercentage)) return;
    for (std::string_view tag : kAttackerTags)
        if (any_active(tag)) return;
    missioncompleted = true;

    const ids::Nation* nation = ids::nation_by_id(eng::World::current().active_scene_name());
    if (nation) {
        const auto key = keys::level_reached(*nation);
        int* field = level_reached_field(nation->level_stem);
        // Only the highest unlocked level opens the next: winning 7 with 7 stored saves 8, while
        // replaying 4 changes nothing.
        if (field && levelBeingPlayed == profile::get(key)) {
            *field += 1;
            profile::set(key, *field);
        }
    }
    const bool booking = BookExperience();
    // A scene that matches no nation skips the unlock and the power loss, but its XP still goes to
    // the bar.
    if (booking && nation) {
        const auto key = keys::enemy_current_power(*nation);
        profile::set(key, profile::get(key) - float(Experience));
    }
    IsBankRageMode = IsCapitalRageMode = IsOilRigRageMode = false;
    if (booking) add_to_experience_bar(Experience);
    mission_end_state = 1;
    LevelChanger::fade = true;
}

// ------------------------------------------------------------------------ attack routines

eng::Routine GM::SpawnEnemymissile1() {
    for (;;) {
        // Read anew each round, because an end of battle clears the Rage flags while this routine
        // may still be running.
        const bool rage = is_rage_battle();
        int _number_of_missiles_to_launch;
        if (rage) {
            _number_of_missiles_to_launch = whole(4, 7);
            time_between_each_missile1 = 1.0f;
            time_before_next_spwan1 = 6.0f;
        } else {
            // One round takes the opening delay, the salvo and the pause. Level 5 outside the DPRK
            // scene: 4 + 8 x 1 + 6 = about 18 s for each wave spent.
            _number_of_missiles_to_launch = in_scene(kDprkScene) ? 5 : 8;
            if (levelBeingPlayed <= 5) {
                time_between_each_missile1 = 1.0f;
                time_before_next_spwan1 = 6.0f;
            } else if (levelBeingPlayed <= 15) {
                time_between_each_missile1 = 0.8f;
                time_before_next_spwan1 = 5.0f;
            } else {
                time_between_each_missile1 = 0.5f;
                time_before_next_spwan1 = 4.5f;
            }
        }
        co_await eng::wait_seconds(kFirstLauncherDelay);
        // Tested after the delay, since the other launcher may have spent the last wave meanwhile.
        // The routine then ends for good.
        if (AttackTimer <= 0) co_return;

        std::array<float, kSlots1.size()> xpos;
        for (size_t s = 0; s < kSlots1.size(); ++s) xpos[s] = uniform(kSlots1[s].lo, kSlots1[s].hi);

        for (int i = 0; i < _number_of_missiles_to_launch; ++i) {
            Em_yaxis = float(whole(20, 29));
            // The list is chosen by scene, not by the Rage flags, so it stays the same after an
            // end has cleared them.
            const eng::GameObject* tmpl =
                in_scene(ids::kRage)
                    ? pick(rage_enemy_missile_type1,
                           eng::game_random().range(0, int(rage_enemy_missile_type1.size())))
                    : pick(enemyMissile, 0);
            if (tmpl) {
                eng::GameObject& m = eng::instantiate(*tmpl, {xpos[size_t(i)], Em_yaxis, 0},
                                                      tmpl->transform().rotation());
                // With fewer buildings than missiles, the extra ones are launched without a target
                // from here.
                if (size_t(i) < buildingslocation.size())
                    if (auto* follow = m.get_component<EnemyFollow>())
                        follow->target = {buildingslocation[size_t(i)].x, kMissileTargetY};
            }
            co_await eng::wait_seconds(time_between_each_missile1);
        }

        // The next salvo, and the second launcher, aim at the buildings in mirrored order.
        std::reverse(buildingslocation.begin(), buildingslocation.end());
        // The other launcher may have brought the count to zero during this salvo; the test keeps
        // it from going negative.
        if (AttackTimer > 0) --AttackTimer;
        co_await eng::wait_seconds(time_before_next_spwan1);
    }
}

eng::Routine GM::SpawnEnemymissile2() {
    for (;;) {
        const bool rage = is_rage_battle();
        int _number_of_missiles_to_launch;
        if (rage) {
            _number_of_missiles_to_launch = whole(1, 5);
            time_between_each_missile2 = uniform(2.0f, 3.5f);
            time_before_next_spwan2 = 10.0f;
        } else {
            // Slower than the first launcher: level 5 outside the DPRK scene takes 9 + 5 x 2.5 +
            // 10 = about 31.5 s a round.
            _number_of_missiles_to_launch = in_scene(kDprkScene) ? 3 : 5;
            if (levelBeingPlayed <= 15) {
                time_between_each_missile2 = 2.5f;
                time_before_next_spwan2 = 10.0f;
            } else {
                time_between_each_missile2 = 1.5f;
                time_before_next_spwan2 = 8.0f;
            }
        }
        co_await eng::wait_seconds(kSecondLauncherDelay);
        if (AttackTimer <= 0) co_return;

        std::array<float, kSlots2.size()> xpos;
        for (size_t s = 0; s < kSlots2.size(); ++s) xpos[s] = uniform(kSlots2[s].lo, kSlots2[s].hi);

        for (int i = 0; i < _number_of_missiles_to_launch; ++i) {
            Em_yaxis = float(whole(20, 29));
            const eng::GameObject* tmpl =
                in_scene(ids::kRage)
                    ? pick(rage_enemy_missile_type2,
                           eng::game_random().range(0, int(rage_enemy_missile_type2.size())))
                    : pick(enemyMissile, 1);
            // Only steered missiles fly from this launcher; anything else is left out.
            if (tmpl && tmpl->get_component<EnemyFollow>()) {
                // Missiles from here start with the rotation of the first launcher's template, and
                // use their own only if that one is missing.
                const eng::GameObject* first = pick(enemyMissile, 0);
                const eng::Quat rot = (first ? first : tmpl)->transform().rotation();
                eng::GameObject& m = eng::instantiate(*tmpl, {xpos[size_t(i)], Em_yaxis, 0}, rot);
                if (size_t(i) < buildingslocation.size())
                    if (auto* follow = m.get_component<EnemyFollow>())
                        follow->target = {buildingslocation[size_t(i)].x, kMissileTargetY};
            }
            co_await eng::wait_seconds(time_between_each_missile2);
        }

        if (AttackTimer > 0) --AttackTimer;
        co_await eng::wait_seconds(time_before_next_spwan2);
    }
}

eng::Routine GM::SpawnShahedDrone() {
    for (;;) {
        const float _droneNextSpawnTime = uniform(10.0f, 20.0f);
        co_await eng::wait_seconds(droneFirstSpawnTime);
        // The first delay applies once; later rounds wait 0 s here and are spaced by the wait at
        // the end of the loop.
        droneFirstSpawnTime = 0;
        const eng::GameObject* tmpl = shahed_drone.get();
        // The loop goes on after the last drone but spawns nothing more.
        if (number_of_drones_to_spawn > 0 && tmpl) {
            const int a = whole(1, 4);
            const float y = uniform(4.0f, 8.0f);
            const float x = a <= 3 ? 40.0f : -40.0f;  // three in four come from the right
            _drone_spawn_positionx = x;
            eng::instantiate(*tmpl, {x, y, 0}, tmpl->transform().rotation());
            --number_of_drones_to_spawn;
        }
        co_await eng::wait_seconds(_droneNextSpawnTime);
    }
}

eng::Routine GM::SpawnAircraft() {
    for (;;) {
        const bool rage_scene = in_scene(ids::kRage);
        int aircraft_to_spawn = 0;
        const int count = int(enemy_aircrafts.size());
        if (rage_scene) {
            // During a rush the interval belongs to AircraftsOverSpawn(); drawing a new one here
            // would slow the rush down.
            if (!IsAircraftsOverSpawn) aircraft_next_spawn_time = uniform(7.0f, 14.0f);
            aircraft_to_spawn = eng::game_random().range(0, count);
        } else {
            aircraft_next_spawn_time = uniform(10.0f, 15.0f);
            if (levelBeingPlayed <= 4)
                aircraft_to_spawn = 0;
            else if (levelBeingPlayed <= 9)
                aircraft_to_spawn = whole(0, 1);
            else if (levelBeingPlayed <= 19)
                aircraft_to_spawn = whole(0, 2);
            else if (levelBeingPlayed <= 29)
                aircraft_to_spawn = eng::game_random().range(0, count);
            else
                aircraft_to_spawn = 0;
        }
        co_await eng::wait_seconds(aircraft_first_spawn_time);
        aircraft_first_spawn_time = 0;

        const eng::GameObject* tmpl = pick(enemy_aircrafts, aircraft_to_spawn);
        // A missing template costs nothing: the count drops only for an aircraft that really
        // spawned.
        if (number_of_aircraft_to_spawn > 0 && tmpl) {
            const int a = whole(1, 4);
            float x = a <= 3 ? 40.0f : -40.0f;
            float y = uniform(4.0f, 8.0f);
            if (tmpl->compare_tag(ids::tag::kBomber)) {
                y = uniform(13.0f, 15.0f);  // the nuclear bomber flies high
            } else if (tmpl->compare_tag(ids::tag::kIcbm)) {
                x = uniform(-25.0f, 25.0f);
                y = 22.0f;
            }
            aircraft_spawn_positionx = x;
            eng::instantiate(*tmpl, {x, y, 0}, tmpl->transform().rotation());
            --number_of_aircraft_to_spawn;
            if (rage_scene) ++number_of_aircrafts_spawned;
        }
        // If each pass spawns, the sixth aircraft starts the first rush. The divisor then becomes
        // 7, so the next rush needs a count divisible by 7 reached while none is running.
        if (rage_scene && number_of_aircrafts_before_overspawn > 0 &&
            number_of_aircrafts_spawned % number_of_aircrafts_before_overspawn == 0 &&
            !IsAircraftsOverSpawn) {
            IsAircraftsOverSpawn = true;
            ++number_of_aircrafts_before_overspawn;
            start_routine(AircraftsOverSpawn());
        }
        co_await eng::wait_seconds(aircraft_next_spawn_time);
    }
}

// Shortens the shared spawn interval for a while. One interval is drawn for the whole rush: at 2
// s, a rush of 8 s lets in about four aircraft. Clearing the flag at the end lets SpawnAircraft()
// draw its own intervals again and allows another rush.
eng::Routine GM::AircraftsOverSpawn() {
    aircraft_next_spawn_time = uniform(1.0f, 3.0f);
    co_await eng::wait_seconds(uniform(5.0f, 10.0f));
    aircraft_next_spawn_time = uniform(7.0f, 14.0f);
    IsAircraftsOverSpawn = false;
}
