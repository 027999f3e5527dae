/*
 * Decides what a contact does to an attacker and carries out the result. A contact is first
 * classified by tag and layer; a kill is then booked (counter, event, reward, weapon credit,
 * census), an explosion is left, tweens are stopped and removal is put off to the end of the
 * frame. The attacker's spent flag, owned by the caller and passed by reference, ties these steps
 * together: it keeps an object that lingers until then from being counted twice. Battle totals
 * live in static fields of GM.
 */
#include "battle/attackers/attacker_contract.h"

#include "battle/attackers/census.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "game/ids.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "weapons/frame/weapon_log.h"

namespace attackers {

namespace {

// Kill tags in the order they are tested; the last two are left out by some kinds.
bool carries_kill_tag(const eng::GameObject& other, KillSet set) {
    // LaserOnly is settled first, so the shell, interceptor and blast tags below cannot reach it.
    // The other sets differ by one tag: NotNuke still falls to "EnemySmallExp", and NotEnemyBlast
    // still falls to "NukeExplosion".
    const std::string& tag = other.tag();
    if (set == KillSet::LaserOnly) return tag == ids::tag::kLaser;
    if (tag == ids::tag::kPlayerShell || tag == ids::tag::kAntimissile ||
        tag == ids::tag::kSmallExp)
        return true;
    if (tag == ids::tag::kEnemySmallExp) return set != KillSet::NotEnemyBlast;
    if (tag == ids::tag::kLaser) return true;
    if (tag == ids::tag::kNukeExplosion) return set != KillSet::NotNuke;
    return false;
}

// The order must match the columns of kRewards, since the index found here is used directly as the
// column.
constexpr std::array<std::string_view, kColumns - 1> kColumnScenes = {"USA", "Russia", "Israel",
                                                                      "China", "DPRK"};

}  // namespace

int scene_column(std::string_view scene_name) {
    for (int i = 0; i < kColumns - 1; ++i)
        if (kColumnScenes[size_t(i)] == scene_name) return i;
    return kColumns - 1;
}

// The enum's value is the table row, so RewardRow and kRewards must keep the same order. Jet in
// "China" is row 3, column 3: 1054 XP and 4000 cash. "Iran" is not listed and takes column 5: 527
// and 12000.
Reward reward_for(RewardRow row, std::string_view scene_name) {
    return kRewards[size_t(row)][size_t(scene_column(scene_name))];
}

// More than a query: a true result also records the killer, so call it when a kill will follow.
// The layer counts whatever the tag, so an object on the kill layer brings down even a kind whose
// set excludes its tag.
bool is_kill_contact(const eng::GameObject& other, KillSet set) {
    const bool kills = carries_kill_tag(other, set) || other.layer() == ids::kKillLayer;
    if (kills) weapon_log::note_killer(other);  // the kill that follows is credited to it
    return kills;
}

bool is_impact_contact(const eng::GameObject& other) {
    return other.compare_tag(ids::tag::kBuildings) || other.compare_tag(ids::tag::kGround);
}

void count_kill(Counter counter) {
    switch (counter) {
        case Counter::Missile: ++GM::missilehit; break;
        case Counter::Jet: ++GM::jethit; break;
        case Counter::Bomb: ++GM::Bombhit; break;
        case Counter::Nuke: ++GM::nukehit; break;
    }
}

void raise_kill_event(KillEvent event) {
    auto&& hub = EventManager::Instance;
    if (!hub) return;
    switch (event) {
        case KillEvent::Missile: hub->FireMissileDestroyedEvent(); break;
        case KillEvent::Bomber: hub->FireBomberDestroyedEvent(); break;
        case KillEvent::NukeBomber: hub->FireNukeBomberDestroyedEvent(); break;
        case KillEvent::MissileJet: hub->FireMissileJetDestroyedEvent(); break;
        case KillEvent::Bomb: hub->FireBombDestroyedEvent(); break;
        case KillEvent::NukeBomb: hub->FireNukeBombDestroyedEvent(); break;
    }
}

Reward pay_kill_reward(RewardRow row) {
    if (!eng::World::has_current()) return {};
    Reward r = reward_for(row, eng::World::current().active_scene_name());
    GM::Experience += r.xp;
    GM::Cash += r.cash;
    return r;
}

// Has no guard of its own against repeats: a second call pays and counts again, so callers check
// their spent flag first. The killer must already have been noted by is_kill_contact.
void book_kill(const Kind& kind) {
    count_kill(kind.counter);
    raise_kill_event(kind.event);
    pay_kill_reward(kind.reward);
    weapon_log::book_kill();
    if (!kind.census.empty()) Census::destroyed(kind.census);
}

eng::GameObject* leave_explosion(const eng::Ref<eng::GameObject>& explosion,
                                 const eng::GameObject& attacker, ExplosionPose pose) {
    const eng::GameObject* tmpl = explosion.get();
    if (!tmpl || !eng::World::has_current()) return nullptr;
    const eng::Transform& at = attacker.transform();
    // OwnRotation and AircraftScaled both keep this rotation; the other two poses replace it.
    eng::Quat rot = at.rotation();
    if (pose == ExplosionPose::TemplateRotation) rot = tmpl->transform().rotation();
    if (pose == ExplosionPose::Unrotated) rot = eng::Quat::identity();
    eng::GameObject& boom = eng::World::current().instantiate(*tmpl, at.position(), rot);
    if (pose == ExplosionPose::AircraftScaled) boom.transform().set_local_scale({1.8f, 1.8f, 1});
    return &boom;
}

void remove_after_contacts(eng::GameObject& attacker) {
    // Any positive delay comes due at this frame's end: contacts only happen while game time runs.
    eng::destroy(attacker, 1e-6f);
}

bool kill(const Kind& kind, eng::GameObject& attacker,
          const eng::Ref<eng::GameObject>& explosion, bool& spent) {
    if (spent || attacker.destroy_requested()) return false;
    // Set before anything is booked, so if a shell and a laser touch the attacker in one frame,
    // the second contact returns false and pays nothing.
    spent = true;
    book_kill(kind);
    leave_explosion(explosion, attacker, kind.kill_explosion);
    stop_tweens(attacker);
    remove_after_contacts(attacker);
    return true;
}

bool rocket_contact(const Kind& kind, eng::GameObject& rocket, const eng::GameObject& hit,
                    const eng::Ref<eng::GameObject>& explosion, bool& spent) {
    if (spent || rocket.destroy_requested()) return false;
    // Tested before the kill contact, so a building or the ground gives an unpaid detonation even
    // if it also lies on the kill layer, and no killer is noted.
    if (is_impact_contact(hit)) {
        spent = true;
        leave_explosion(explosion, rocket, kind.kill_explosion);
        remove_after_contacts(rocket);
        return true;
    }
    // The left side must run first, because it notes the killer that kill then credits.
    return is_kill_contact(hit, kind.kills) && kill(kind, rocket, explosion, spent);
}

void stop_tweens(eng::GameObject& obj) {
    if (!eng::World::has_current()) return;
    eng::World::current().tweens().kill_tweens(obj);
    // A tween may be bound to the object or to one of its components, so both are cleared before
    // descending into the children.
    for (auto& c : obj.components()) eng::World::current().tweens().kill_tweens(*c);
    eng::Transform& t = obj.transform();
    for (int i = 0; i < t.child_count(); ++i)
        if (eng::Transform* ch = t.child(i)) stop_tweens(ch->game_object());
}

bool face_spawn_side(eng::GameObject& aircraft) {
    eng::Transform& t = aircraft.transform();
    // An aircraft at exactly x = 0 counts as entering from the left. Otherwise the rotation is
    // replaced outright, not added to, which points its right direction toward negative x.
    if (t.position().x <= 0) return false;
    t.set_rotation(eng::Quat::euler(0, 180, 0));
    return true;
}

}  // namespace attackers
