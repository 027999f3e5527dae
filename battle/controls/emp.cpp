#include "battle/controls/emp.h"

#include "battle/controls/boosters.h"

void EMP::update() {
    if (!boosters::is_EMP_activated) return;
    boosters::is_EMP_activated = false;
    if (eng::GameObject* field = emp.get()) field->set_active(true);
    // A second reward while the field is up gives it the full time again.
    if (timer_) stop_routine(timer_);
    timer_ = start_routine(FieldTimer(boosters::kEmpSeconds));
}

eng::Routine EMP::FieldTimer(float seconds) {
    co_await eng::wait_seconds(seconds);
    timer_ = 0;
    if (eng::GameObject* field = emp.get()) field->set_active(false);
}
