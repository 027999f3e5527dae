#pragma once
// The diamond chest's show, shared by the level-up reward panel and the enemy power bars' chest:
// the panel comes up with its text hidden, a glow spins behind the chest, the chest wobbles for
// 3 s and then opens, and the text jumps up and grows. Purely cosmetic: the payer pays before or
// while the chest wobbles, so hiding the panel early loses nothing.
#include <string>

#include "engine/core/object.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
class Text;
class UiRect;
}  // namespace eng

namespace reward_chest {

inline constexpr float kSpinSeconds = 3.0f;    // one full turn of the glow
inline constexpr float kWobbleSeconds = 0.1f;  // one swing of the chest
inline constexpr int kWobbleSwings = 30;       // each swing reverses the last: 3 s in all
inline constexpr float kTextRise = 2.5f;       // units the text moves up when the chest opens
inline constexpr float kTextGrowth = 2.5f;     // added to the text's width and height scale
inline constexpr float kTextJumpSeconds = 0.3f;

// The text goes fully transparent and the panel is shown.
void show_panel(const eng::Ref<eng::GameObject>& panel, const eng::Ref<eng::Text>& text);

// The glow turns 360 degrees about the screen axis every 3 s, linear, for good; each call adds
// another turn on top of those already running.
void spin(const eng::Ref<eng::ParticleSystem>& glow);

// The chest's own sound, from its start.
void play_sound(const eng::Ref<eng::Image>& chest);

// The parts of the chest that open when its wobble ends.
struct Opening {
    eng::Ref<eng::UiRect> chest_rect;  // its rotation is put back
    eng::Ref<eng::ParticleSystem> burst;
    eng::Ref<eng::Image> chest;
    std::string open_sprite;   // shown in the chest image
    eng::Ref<eng::Text> text;  // made opaque, then moved up and grown
};

// Wobbles the chest by this many degrees about the screen axis and back, 30 swings of 0.1 s,
// linear; then opens it. A chest that is gone by then opens nothing.
void wobble_then_open(float degrees, Opening opening);

}  // namespace reward_chest
