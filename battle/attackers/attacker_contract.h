#pragma once
// What every attacker shares: which contacts bring it down, what a kill counts, pays and
// announces, what it leaves behind, and how aircraft face their side of entry. Each attacker
// kind is a row of constants; the kinds' components call these helpers from their own hooks.
#include <array>
#include <string_view>

#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace attackers {

// Which of the kill contacts bring a kind down.
enum class KillSet : unsigned char {
    All,            // the six kill tags and the kill layer
    NotEnemyBlast,  // all but "EnemySmallExp" (the missile jet's weaving missiles)
    NotNuke,        // all but "NukeExplosion" (one helicopter, the bombs)
    LaserOnly,      // "laser" and the kill layer (nuclear bombs in the air)
};

enum class Counter : unsigned char { Missile, Jet, Bomb, Nuke };

enum class KillEvent : unsigned char {
    Missile,
    Bomber,
    NukeBomber,
    MissileJet,
    Bomb,
    NukeBomb,
};

// One per distinct reward row.
enum class RewardRow : unsigned char {
    SalvoMissile,    // EnemyFollow
    GuidedMissile,   // HomingEmissile, Mi1Missile
    UnguidedRocket,  // EnemyunGuildedRocket
    Jet,             // Enemyjet, both kinds
    MissileJet,      // MissileJet
    Aircraft,        // the helicopters, the propeller fighters, bombcontrol
    Drone,           // Drone
    NukeBomb,        // NukeBomb
};

struct Reward {
    int xp = 0;
    int cash = 0;
    bool operator==(const Reward&) const = default;
};

// Scene columns: "USA", "Russia", "Israel", "China", "DPRK", then every other scene.
inline constexpr int kColumns = 6;
inline constexpr std::array<std::array<Reward, kColumns>, 8> kRewards = {{
    {{{1173, 1050}, {1564, 1400}, {391, 350}, {782, 700}, {1955, 1750}, {391, 2100}}},
    {{{1215, 3000}, {1620, 4000}, {405, 1000}, {810, 2000}, {2025, 5000}, {405, 6000}}},
    {{{1215, 3000}, {1620, 4000}, {405, 1000}, {810, 2000}, {2025, 5000}, {405, 1000}}},
    {{{1581, 6000}, {2108, 8000}, {527, 2000}, {1054, 4000}, {2635, 10000}, {527, 12000}}},
    {{{1509, 15000}, {2012, 20000}, {503, 5000}, {1006, 10000}, {2515, 25000}, {503, 30000}}},
    {{{1485, 1800}, {1980, 2400}, {495, 600}, {990, 1200}, {2475, 3000}, {495, 3600}}},
    {{{1485, 2400}, {1980, 3200}, {495, 800}, {990, 1600}, {2475, 4000}, {495, 4800}}},
    {{{3015, 30000}, {4020, 40000}, {1005, 10000}, {2010, 20000}, {5025, 50000}, {1005, 60000}}},
}};

// How the kill's explosion is placed.
enum class ExplosionPose : unsigned char {
    OwnRotation,       // at the attacker, with its rotation
    TemplateRotation,  // at the attacker, with the explosion template's own rotation
    Unrotated,         // at the attacker, identity rotation
    AircraftScaled,    // with the attacker's rotation, then scaled to (1.8, 1.8, 1)
};

// One attacker kind's part of the contract.
struct Kind {
    Counter counter;
    KillEvent event;
    KillSet kills;
    RewardRow reward;
    ExplosionPose kill_explosion;
    std::string_view census = {};  // the component's name in the run report's census
};

inline constexpr Kind kEnemyFollow{Counter::Missile, KillEvent::Missile, KillSet::All,
                                   RewardRow::SalvoMissile, ExplosionPose::OwnRotation, "EnemyFollow"};
inline constexpr Kind kEnemyjet{Counter::Jet, KillEvent::Bomber, KillSet::All, RewardRow::Jet,
                                ExplosionPose::AircraftScaled, "Enemyjet"};
inline constexpr Kind kNukeBomber{Counter::Jet, KillEvent::NukeBomber, KillSet::All,
                                  RewardRow::Jet, ExplosionPose::AircraftScaled, "Enemyjet"};
inline constexpr Kind kMissileJet{Counter::Jet, KillEvent::MissileJet, KillSet::All,
                                  RewardRow::MissileJet, ExplosionPose::AircraftScaled, "MissileJet"};
inline constexpr Kind kHomingEmissile{Counter::Missile, KillEvent::Missile, KillSet::NotEnemyBlast,
                                      RewardRow::GuidedMissile, ExplosionPose::OwnRotation, "HomingEmissile"};
inline constexpr Kind kBellAH1GChopper{Counter::Jet, KillEvent::MissileJet, KillSet::All,
                                       RewardRow::Aircraft, ExplosionPose::AircraftScaled, "BellAH1GChopper"};
inline constexpr Kind kKA50{Counter::Jet, KillEvent::MissileJet, KillSet::All, RewardRow::Aircraft,
                           ExplosionPose::AircraftScaled, "KA50"};
inline constexpr Kind kMi1Chopper{Counter::Jet, KillEvent::MissileJet, KillSet::NotNuke,
                                  RewardRow::Aircraft, ExplosionPose::AircraftScaled, "Mi1Chopper"};
inline constexpr Kind kMi1Missile{Counter::Missile, KillEvent::Missile, KillSet::All,
                                  RewardRow::GuidedMissile, ExplosionPose::OwnRotation, "Mi1Missile"};
inline constexpr Kind kEnemyunGuildedRocket{Counter::Missile, KillEvent::Missile, KillSet::All,
                                            RewardRow::UnguidedRocket, ExplosionPose::OwnRotation, "EnemyunGuildedRocket"};
inline constexpr Kind kPropellerFighter{Counter::Jet, KillEvent::MissileJet, KillSet::All,
                                        RewardRow::Aircraft, ExplosionPose::AircraftScaled, "PropellerFighter"};
inline constexpr Kind kLuftwaffe{Counter::Jet, KillEvent::MissileJet, KillSet::All,
                                 RewardRow::Aircraft, ExplosionPose::AircraftScaled, "Luftwaffe"};
inline constexpr Kind kSpitFire{Counter::Jet, KillEvent::MissileJet, KillSet::All,
                                RewardRow::Aircraft, ExplosionPose::AircraftScaled, "SpitFire"};
inline constexpr Kind kDrone{Counter::Bomb, KillEvent::Bomb, KillSet::All, RewardRow::Drone,
                             ExplosionPose::OwnRotation, "Drone"};
inline constexpr Kind kBombcontrol{Counter::Bomb, KillEvent::Bomb, KillSet::NotNuke,
                                   RewardRow::Aircraft, ExplosionPose::TemplateRotation, "bombcontrol"};
inline constexpr Kind kNukeBomb{Counter::Nuke, KillEvent::NukeBomb, KillSet::LaserOnly,
                                RewardRow::NukeBomb, ExplosionPose::Unrotated, "NukeBomb"};

// The reward column of a scene name: exact text, first match, else the last column.
int scene_column(std::string_view scene_name);
Reward reward_for(RewardRow row, std::string_view scene_name);

// True when touching `other` brings down an attacker of this kill set.
bool is_kill_contact(const eng::GameObject& other, KillSet set);
// "buildings" or "Ground": a munition detonates there without counting or paying.
bool is_impact_contact(const eng::GameObject& other);

// Raises the kind's counter by 1.
void count_kill(Counter counter);
// Raises the event on the event hub; nothing without a hub.
void raise_kill_event(KillEvent event);
// Adds the row's pair for the active scene to the battle's XP and cash; returns what was paid.
Reward pay_kill_reward(RewardRow row);
// Counter, event and reward of one kill, its credit to what touched the attacker last (noted by
// is_kill_contact) and the census. Every kind's kill goes through here.
void book_kill(const Kind& kind);

// Clones the explosion template at the attacker; null when there is no template.
eng::GameObject* leave_explosion(const eng::Ref<eng::GameObject>& explosion,
                                 const eng::GameObject& attacker, ExplosionPose pose);

// Removes an attacker that detonated or was brought down in a contact, at the end of this frame.
// The engine hands no contact to or from an object already marked for destruction, so removing
// it at once would hide the touch from the other side: the building would not fall, the
// interceptor would not burst. Until it goes, the attacker ignores further contacts itself
// through its spent flag.
void remove_after_contacts(eng::GameObject& attacker);

// The whole kill: counts, pays, announces, leaves the explosion, stops the tweens of the attacker
// and its parts, marks it spent and removes it. False, doing nothing, when it was already spent.
bool kill(const Kind& kind, eng::GameObject& attacker,
          const eng::Ref<eng::GameObject>& explosion, bool& spent);

// A rocket's contact: on a building or the ground it detonates there (its explosion in the kind's
// pose, nothing counted or paid); on what brings its kind down it is killed. True when this
// contact spent it (the caller stops it); false for anything else, or when already spent.
bool rocket_contact(const Kind& kind, eng::GameObject& rocket, const eng::GameObject& hit,
                    const eng::Ref<eng::GameObject>& explosion, bool& spent);

// Stops the running tweens of an object and of everything under it (rotors, propellers).
void stop_tweens(eng::GameObject& obj);

// Aircraft entering at x > 0 turn half a turn about the vertical axis so they face and fly left.
// Returns whether it turned.
bool face_spawn_side(eng::GameObject& aircraft);

}  // namespace attackers
