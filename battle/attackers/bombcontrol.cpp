/*
 * Runs an enemy bomb from launch to detonation, with the template's flags choosing its behaviour.
 * Start sets the velocity and tilt or starts the cluster routine, and update adds the tumble of
 * free-fall bombs. A contact ends in explode, which marks the bomb spent, leaves the explosion and
 * halts it until the frame ends. The spent flag is shared by all these paths, and the routine
 * checks it again after each wait because a hit can come in between.
 */
#include "battle/attackers/bombcontrol.h"

#include <algorithm>

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/scenery/exp_timer.h"
#include "game/ids.h"
#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

void bombcontrol::start() {
    attackers::Census::appeared(attackers::kBombcontrol.census);
    bombRB = game_object().get_component<eng::Rigidbody2D>();

    // The turn must come before the velocity, which follows the shell's right direction. From an
    // unrotated start, a draw of -90 sends it straight down.
    if (isClusterArtillery) {
        // Thrown down steeply ahead of whoever released it.
        transform().rotate({0, 0, float(eng::game_random().range(-125, -65))});
        if (eng::Rigidbody2D* body = bombRB.get()) {
            eng::Vec3 r = transform().right();
            body->set_velocity(eng::Vec2{r.x, r.y} * eng::game_random().range(3.5f, 6.5f));
        }
        start_routine(DetonateClusterArtillery());
    }
    // The launch reads the nose direction before the tilt begins to turn it, so the bomb leaves
    // along its original heading.
    if (tumbles()) {
        launch(unguidedBombSpeed);
        tilt();
    }
    // A guided one gets its launch whatever else it is: a guided shell is thrown twice, the
    // guided speed replacing the throw.
    if (bombType == BombType::GuidedBomb) {
        launch(guidedBombSpeed);
        tilt();
    }
    // An upper limit for a bomb that hits nothing and stays in view.
    eng::destroy(game_object(), kLifetime);
}

void bombcontrol::update() {
    if (spent_ || !tumbles()) return;
    transform().rotate({0, 0, rotationspeed * eng::Time::delta_time()});
}

// True just for the plain free-fall bomb. It selects both the launch in start and the spin in
// update, so a new munition type must be excluded here to avoid getting both.
bool bombcontrol::tumbles() const {
    return !isClusterArtillery && !isArtillerySubmunition && bombType == BombType::UnguidedBomb;
}

void bombcontrol::launch(float speed) {
    eng::Rigidbody2D* body = bombRB.get();
    if (!body) return;
    eng::Vec3 r = transform().right();
    body->set_velocity(eng::Vec2{r.x, r.y} * speed);
}

void bombcontrol::tilt() {
    eng::Vec3 e = transform().local_euler();  // each in [0, 360)
    // The third argument is a duration, so a larger rotationspeed makes the tilt slower. With the
    // default tiltAngle, a bomb at z = 350 turns toward 300.
    eng::tween_local_rotate(transform(), {0, e.y, e.z - tiltAngle}, rotationspeed);
}

eng::Routine bombcontrol::DetonateClusterArtillery() {
    co_await eng::wait_seconds(eng::game_random().range(2.0f, 4.0f));
    if (spent_) co_return;
    eng::World& world = eng::World::current();
    eng::Transform& shell = transform();
    if (const eng::GameObject* burst = submunition_detach_explosion.get())
        world.instantiate(*burst, shell.position(), shell.rotation());

    // The upper bound is excluded, so the draw is 3 to 6. With four spawn points a draw of 6
    // becomes 4, which keeps the index below in range; with none, the shell goes without releasing
    // anything.
    int n = eng::game_random().range(3, 7);
    // A shell with fewer points than the draw releases what its points allow.
    n = std::min(n, int(submunition_spawn_points.size()));
    for (int i = 0; i < n; ++i) {
        const eng::GameObject* tmpl = submunition.get();
        const eng::GameObject* point = submunition_spawn_points[size_t(i)].get();
        if (tmpl && point) {
            eng::GameObject& sub =
                world.instantiate(*tmpl, point->transform().position(), shell.rotation());
            if (auto* body = sub.get_component<eng::Rigidbody2D>()) {
                eng::Vec3 r = shell.right();
                body->set_velocity(eng::Vec2{r.x, r.y} * eng::game_random().range(2.5f, 3.5f));
            }
        }
        co_await eng::wait_seconds(0.03f);
        if (spent_) co_return;  // hit while still releasing: the rest never leave
    }
    // A shell that has released its load goes without a final explosion and without a reward.
    eng::destroy(game_object());
}

void bombcontrol::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    // The building judges its own loss by this bomb's tag; nothing is paid here.
    if (hit.compare_tag(ids::tag::kBuildings)) {
        // Zero leaves the explosion's timer as its template set it.
        explode(explosionType == ExplosionType::Napalm ? kNapalmOnBuilding : 0);
    } else if (attackers::is_kill_contact(hit, attackers::kBombcontrol.kills)) {
        // Does the work of attackers::kill in its own steps, because the napalm life has to be set
        // on the explosion object and kill returns just a bool. is_kill_contact has already noted
        // the killer that book_kill credits.
        explode(explosionType == ExplosionType::Napalm ? kNapalmShotDown : 0);
        attackers::book_kill(attackers::kBombcontrol);
    } else if (hit.compare_tag(ids::tag::kGround)) {
        explode(0);
    }
}

void bombcontrol::on_became_invisible() { eng::destroy(game_object()); }

void bombcontrol::explode(float napalm_life) {
    eng::GameObject& self = game_object();
    // Set first so that further contacts this frame, and a cluster routine resuming from its wait,
    // stop at their spent checks.
    spent_ = true;
    eng::GameObject* boom = attackers::leave_explosion(missileExp, self,
                                                       attackers::kBombcontrol.kill_explosion);
    if (boom && napalm_life > 0)
        if (auto* timer = boom->get_component<ExpTimer>()) timer->end_exp_time = napalm_life;
    halt();
    attackers::remove_after_contacts(self);
}

void bombcontrol::halt() {
    // Spent until the frame ends: no more tumbling or tilting onto anything else meanwhile.
    attackers::stop_tweens(game_object());
    if (eng::Rigidbody2D* body = bombRB.get()) {
        body->set_velocity({});
        body->set_angular_velocity(0);
    }
}
