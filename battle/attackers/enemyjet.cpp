/*
 * Runs one aircraft from creation to removal. The side of entry fixes facing and speed at
 * creation, and the speed then sets the bomb delay, so awake() has to run before start(). From
 * there the bomb and flare routines run beside the motion until a kill or leaving the view stops
 * them. A spent flag shared by the contact and motion code keeps a downed aircraft inert until it
 * is removed.
 */
#include "battle/attackers/enemyjet.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/attackers/flare.h"
#include "game/ids.h"
#include "engine/base/random.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

void Enemyjet::awake() {
    eng::GameObject& self = game_object();
    bomber_ = self.compare_tag(ids::tag::kBomber);
    body_ = self.get_component<eng::Rigidbody2D>();

    const float x = transform().position().x;
    float dive_yaw = 0;
    if (x < 0) {
        bomber_speed = eng::game_random().range(7.9f, 11.5f);
    } else if (x > 0) {
        attackers::face_spawn_side(self);
        bomber_speed = -eng::game_random().range(7.9f, 11.5f);
        dive_yaw = 180;
    } else {
        return;  // straight overhead: no speed, no dive
    }
    if (bomber_) return;

    jet_speed = eng::game_random().range(10.0f, 18.0f);
    // Nose down below the horizon, then pull up 5 degrees above it and fly on.
    eng::Ref<eng::GameObject> me(self);
    // The second turn is relative, so it must undo the dive first: with dive_angle 15 the nose
    // goes to -15, then turns by 20 and ends at +5.
    const float pull_up = dive_angle + 5;
    eng::tween_local_rotate(transform(), {0, dive_yaw, -dive_angle}, 2.0f)
        .ease(eng::Ease::Linear)
        .on_complete([me, pull_up] {
            if (eng::GameObject* jet = me.get())
                eng::tween_local_rotate(jet->transform(), {0, 0, pull_up}, 1.5f)
                    .relative()
                    .ease(eng::Ease::Linear);
        });
}

void Enemyjet::start() {
    attackers::Census::appeared("Enemyjet");
    if (bomber_)
        if (eng::Rigidbody2D* body = body_.get()) body->set_velocity({bomber_speed, 0});

    // The signed speed picks the delay, so everything entering from the right takes the first.
    if (bomber_speed < 8.5f)
        timeBeforeBombDrop = eng::game_random().range(1.5f, 2.1f);
    else if (bomber_speed > 8.5f && bomber_speed < 10.0f)
        timeBeforeBombDrop = eng::game_random().range(2.1f, 3.6f);
    else
        timeBeforeBombDrop = eng::game_random().range(3.7f, 4.5f);

    start_routine(DropBomb());
    if (hasFlare) start_routine(DropFlare());
}

// The tweens keep turning the nose, so a jet's velocity is set anew each frame. The half turn
// given on the right side points the nose left, which is why jet_speed stays positive for both
// sides.
void Enemyjet::update() {
    if (bomber_ || spent_) return;
    if (eng::Rigidbody2D* body = body_.get()) {
        const eng::Vec3 nose = transform().right();
        body->set_velocity(eng::Vec2{nose.x, nose.y} * jet_speed);
    }
}

eng::Routine Enemyjet::DropBomb() {
    co_await eng::wait_seconds(timeBeforeBombDrop);
    for (int i = 0; i < numberOfBombToBeDroped; ++i) {
        const eng::GameObject* bomb = Bomb.get();
        const eng::GameObject* point = launchPoint.get();
        // Both references are looked up again for each drop; if either is gone, that drop is
        // skipped but its interval still passes.
        if (bomb && point)
            eng::instantiate(*bomb, point->transform().position(), point->transform().rotation());
        co_await eng::wait_seconds(bombDropInterval);
    }
}

eng::Routine Enemyjet::DropFlare() { return Flare::ReleaseSequence(flare, flarePoint); }

void Enemyjet::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    // Further contacts after the kill stop here, so one aircraft is not brought down twice.
    if (spent_ || self.destroy_requested()) return;
    if (!attackers::is_kill_contact(other.game_object(), attackers::kEnemyjet.kills)) return;
    const attackers::Kind& kind =
        self.compare_tag(ids::tag::kBomber) ? attackers::kNukeBomber : attackers::kEnemyjet;
    if (attackers::kill(kind, self, explosionEffect, spent_)) Halt();
}

void Enemyjet::on_became_invisible() {
    attackers::stop_tweens(game_object());
    stop_all_routines();
    eng::destroy(game_object());
}

void Enemyjet::Halt() {
    // Gone at the end of the frame: it must drop nothing more and drift onto nothing else.
    stop_all_routines();
    // For a diving jet the zero holds because update() returns once spent_ is set.
    if (eng::Rigidbody2D* body = body_.get()) body->set_velocity({});
}
