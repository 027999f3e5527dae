#pragma once
// The battle director: one per battle scene. Owns the battle's class-wide state (filled by the
// level buttons before the scene loads, raised by attackers and buildings while it runs, read by
// the results screen), sends the waves, measures the lost share of the city and ends the battle.
//
// Scene wiring: the three HUD labels, the mission text, the turret (inactive in the scene), the
// alarm, and the templates of the attack routines. Any of them may be missing: what needs it is
// skipped.
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/localized_text.h"

namespace eng { class Report; }

class GM : public eng::Component {
public:
    // --- battle state shared with the whole battle ---
    static inline int levelBeingPlayed = 0;  // 1-based; 25 for Rage
    static inline int AttackTimer = 0;       // waves left
    // Raised together by every kill; kept side by side.
    static inline int Experience = 0;
    static inline int Cash = 0;
    static inline float startInfra = 0;
    static inline float lostInfra = 0;
    static inline float lostInfraPercentage = 0;
    static inline int missilehit = 0;
    static inline int jethit = 0;
    static inline int Bombhit = 0;
    static inline int nukehit = 0;
    static inline int mission_end_state = 0;  // 0 failed, 1 complete, 2 over
    // Rage variant (at most one set); any of them makes the battle a Rage battle.
    static inline bool IsBankRageMode = false;
    static inline bool IsCapitalRageMode = false;
    static inline bool IsOilRigRageMode = false;
    static inline bool IsProtectedBuildingHit = false;
    // Highest unlocked level per nation, loaded when the director is created.
    static inline int USlevelReached = 0;
    static inline int RussialevelReached = 0;
    static inline int IsraellevelReached = 0;
    static inline int ChinalevelReached = 0;
    static inline int UkrainelevelReached = 0;
    static inline int DPRKlevelReached = 0;
    static inline int IranlevelReached = 0;

    // The director of the running battle scene; null outside a battle.
    static inline eng::Ref<GM> live;
    static inline eng::StaticReset launch_values{
        levelBeingPlayed, AttackTimer, Experience, Cash, startInfra, lostInfra,
        lostInfraPercentage, missilehit, jethit, Bombhit, nukehit, mission_end_state,
        IsBankRageMode, IsCapitalRageMode, IsOilRigRageMode, IsProtectedBuildingHit,
        USlevelReached, RussialevelReached, IsraellevelReached, ChinalevelReached,
        UkrainelevelReached, DPRKlevelReached, IranlevelReached, live};

    static bool is_rage_battle() { return IsBankRageMode || IsCapitalRageMode || IsOilRigRageMode; }
    // lost / start x 100, rounded halves to even in single precision; 0 for an empty city.
    static float lost_share(float lost, float start);
    // The class-wide fields (and the live director's winPercentage) under their own names.
    static void WriteReport(eng::Report& report);

    // --- the city and the HUD ---
    std::vector<eng::Ref<eng::GameObject>> buildings;
    std::vector<eng::Vec2> buildingslocation;
    eng::Ref<eng::Text> Wavestext;
    eng::Ref<eng::Text> Cashtext;
    eng::Ref<eng::Text> experiencetext;
    eng::Ref<eng::Text> target_of_the_mission_text;
    eng::Ref<eng::GameObject> centurion;
    eng::Ref<eng::AudioSource> alarm;
    int winPercentage = 0;
    bool missioncompleted = false;
    bool missionfailed = false;

    // --- attack routines ---
    std::vector<eng::Ref<eng::GameObject>> enemyMissile;  // [0] first launcher, [1] second
    std::vector<eng::Ref<eng::GameObject>> rage_enemy_missile_type1;
    std::vector<eng::Ref<eng::GameObject>> rage_enemy_missile_type2;
    float time_before_next_spwan1 = 0;
    float time_between_each_missile1 = 0;
    float time_before_next_spwan2 = 0;
    float time_between_each_missile2 = 0;
    float Em_yaxis = 0;
    eng::Ref<eng::GameObject> shahed_drone;
    int number_of_drones_to_spawn = 0;
    float droneFirstSpawnTime = 0;
    float _drone_spawn_positionx = 0;
    std::vector<eng::Ref<eng::GameObject>> enemy_aircrafts;
    int number_of_aircraft_to_spawn = 0;
    int number_of_aircrafts_spawned = 0;
    int number_of_aircrafts_before_overspawn = 6;
    bool IsAircraftsOverSpawn = false;
    float aircraft_first_spawn_time = 0;
    float aircraft_next_spawn_time = 0;
    float aircraft_spawn_positionx = 0;

    void awake() override;   // levels reached, win percentage, mission text
    void start() override;   // collect the city, reset the counters, launch the waves
    void update() override;  // HUD, lost share, end tests
    void on_destroy() override;

    // The three ends of a battle.
    void MissionFailed();
    void MissionOver();
    void MissionComplete();

    eng::Routine TurnOffMissionText();
    eng::Routine SpawnEnemymissile1();
    eng::Routine SpawnEnemymissile2();
    eng::Routine SpawnShahedDrone();
    eng::Routine SpawnAircraft();
    eng::Routine AircraftsOverSpawn();

private:
    // Doubles the battle's XP and books it; false (nothing changed) once it was booked.
    bool BookExperience();
    void RefreshHud();

    bool xp_booked_ = false;
    // Last values drawn on the HUD, so unchanged labels cost nothing.
    int shown_waves_ = -1;
    int shown_cash_ = 0;
    int shown_xp_ = 0;
    bool shown_endless_ = false;
    bool hud_drawn_ = false;
    // The HUD labels' bindings to their entries of the battle's table.
    eng::Ref<eng::LocalizedText> wavesBinding_, cashBinding_, experienceBinding_;
};
