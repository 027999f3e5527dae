/*
 * Flies a jet by physics steps and replaces it with a copy of itself, so one object at a time
 * carries an endless chain of flights.
 */
#include "campaign/menu/menu_jet.h"

#include "engine/base/random.h"
#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

void MenuJet::start() {
    // A copy is made from a jet whose noise went off at 10 s, so each start has to switch it on
    // again.
    if (auto* noise = game_object().get_component<eng::AudioSource>()) noise->set_enabled(true);
    invoke("StopSound", kSoundTime, [this] { StopSound(); });
}

void MenuJet::StopSound() {
    if (auto* noise = game_object().get_component<eng::AudioSource>()) noise->set_enabled(false);
}

void MenuJet::fixed_update() {
    // The flight is a look: its draws come from the cosmetic stream.
    eng::Transform& t = transform();
    t.translate(t.right() * eng::cosmetic_random().range(kMinStep, kMaxStep));
    if (restart_requested_) return;
    restart_requested_ = true;
    invoke("RestartFlight", kFlightTime, [this] { RestartFlight(); });
}

void MenuJet::RestartFlight() {
    eng::Transform& t = transform();
    float h = eng::cosmetic_random().range(kMinHeight, kMaxHeight);
    // Copied before the destroy, as this object is the template; height is redrawn and rotation
    // kept.
    eng::instantiate(game_object(), {kStartX, h, 0}, t.rotation());
    eng::destroy(game_object());
}
