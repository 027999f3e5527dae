/*
 * Plays a chest reward as separate steps that the caller runs in order; the one link made here is
 * the wobble's completion, which runs the file-local open step. No state is kept: the Opening
 * moves into that completion and carries its references until the swings are over. References are
 * resolved when used, so a missing burst or text is skipped and the rest still plays.
 */
#include "campaign/experience/reward_chest.h"

#include <utility>

#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/particles.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui_rect.h"

namespace reward_chest {

void show_panel(const eng::Ref<eng::GameObject>& panel, const eng::Ref<eng::Text>& text) {
    if (eng::Text* t = text.get()) t->set_alpha(0);
    if (eng::GameObject* p = panel.get()) p->set_active(true);
}

void spin(const eng::Ref<eng::ParticleSystem>& glow) {
    eng::ParticleSystem* g = glow.get();
    if (!g) return;
    // 360 is an amount to add, not an angle to reach: as an orientation it equals 0.
    eng::tween_local_rotate(g->transform(), {0, 0, 360}, kSpinSeconds,
                            eng::RotateMode::LocalAxisAdd)
        .ease(eng::Ease::Linear)
        .loops(-1, eng::LoopType::Incremental);
}

void play_sound(const eng::Ref<eng::Image>& chest) {
    if (eng::Image* c = chest.get())
        if (auto* sound = c->game_object().get_component<eng::AudioSource>()) sound->play();
}

namespace {

void open(const Opening& o) {
    if (eng::UiRect* rect = o.chest_rect.get()) rect->transform().set_local_rotation({});
    if (eng::ParticleSystem* burst = o.burst.get()) burst->play();
    if (eng::Image* chest = o.chest.get()) chest->set_sprite(o.open_sprite);
    eng::Text* text = o.text.get();
    // The text comes last, so a chest without one still bursts and changes its sprite.
    if (!text) return;
    text->set_alpha(1);
    eng::Transform& t = text->transform();
    eng::tween_move_y(t, kTextRise, kTextJumpSeconds).relative().ease(eng::Ease::Linear);
    // Relative, so a text at scale 1 ends at 3.5 in width and height.
    eng::tween_scale(t, {kTextGrowth, kTextGrowth, 0}, kTextJumpSeconds)
        .relative()
        .ease(eng::Ease::Linear);
}

}  // namespace

void wobble_then_open(float degrees, Opening opening) {
    eng::Image* chest = opening.chest.get();
    if (!chest) return;
    // Yoyo goes out on one swing and back on the next, so the even count ends at the starting
    // angle: 30 swings make 15 wobbles.
    eng::tween_local_rotate(chest->transform(), {0, 0, degrees}, kWobbleSeconds,
                            eng::RotateMode::LocalAxisAdd)
        .ease(eng::Ease::Linear)
        .loops(kWobbleSwings, eng::LoopType::Yoyo)
        .on_complete([o = std::move(opening)] { open(o); });
}

}  // namespace reward_chest
