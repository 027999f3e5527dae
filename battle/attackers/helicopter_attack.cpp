#include "battle/attackers/helicopter_attack.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace attackers::helicopter {

namespace {

void spin(const eng::Ref<eng::GameObject>& part, eng::Vec3 turn, float period, eng::Ease ease) {
    eng::GameObject* p = part.get();
    if (!p) return;
    eng::tween_local_rotate(p->transform(), turn, period, eng::RotateMode::LocalAxisAdd)
        .ease(ease)
        .loops(-1, eng::LoopType::Incremental);
}

}  // namespace

void spin_rotors(const eng::Ref<eng::GameObject>& top, const eng::Ref<eng::GameObject>& back) {
    spin(top, {0, 180, 0}, 0.1f, eng::Ease::InOutQuad);
    spin(back, {0, 0, 360}, 0.2f, eng::Ease::Linear);
}

void fly_along_nose(eng::Rigidbody2D* body, const eng::GameObject& aircraft, float speed) {
    if (!body) return;
    eng::Vec3 nose = aircraft.transform().right();
    body->set_velocity(eng::Vec2{nose.x, nose.y} * speed);
}

eng::GameObject* launch_at(const eng::Ref<eng::GameObject>& munition,
                           const eng::Ref<eng::GameObject>& point) {
    const eng::GameObject* tmpl = munition.get();
    const eng::GameObject* at = point.get();
    if (!tmpl || !at || !eng::World::has_current()) return nullptr;
    return &eng::World::current().instantiate(*tmpl, at->transform().position(),
                                               at->transform().rotation());
}

}  // namespace attackers::helicopter
