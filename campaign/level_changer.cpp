/*
 * Carries a battle's end to the next scene through a static flag, an animator and a routine.
 * update sees fade raised and fires the trigger; entering the fade state records the starting
 * alphas, and later updates ramp them to opaque. The state's end calls BeginLoad, whose routine
 * waits and loads LevelToload. Without a usable animator, update calls BeginLoad directly and
 * there is no ramp.
 */
#include "campaign/level_changer.h"

#include "engine/base/random.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/world.h"

namespace {
constexpr std::string_view kIdleState = "idle";
// An animator built elsewhere must use this state name, or awake adds its own states to it.
constexpr std::string_view kFadeOutState = "fadeout";
constexpr std::string_view kFadeOutTrigger = "fadeout";
}  // namespace

void LevelChanger::SetupAnimator(eng::Animator& anim, float fade_seconds) {
    anim.add_state(kIdleState, 0, true);
    // A negative length becomes 0.
    anim.add_state(kFadeOutState, fade_seconds > 0 ? fade_seconds : 0, false);
    anim.set_default_state(kIdleState);
    anim.add_trigger(kFadeOutTrigger);
    anim.add_transition(eng::Animator::kAnyState, kFadeOutState).when_trigger(kFadeOutTrigger);
}

void LevelChanger::awake() {
    if (eng::Animator* anim = animator.get()) {
        // A negative index means the state is absent. The machine has to exist before the index is
        // read and the callbacks are attached to the state.
        if (anim->state_index(kFadeOutState) < 0) SetupAnimator(*anim, fadeDuration);
        fadeState_ = anim->state_index(kFadeOutState);
        eng::Ref<LevelChanger> self(this);
        anim->on_state_enter(kFadeOutState, [self] {
            if (LevelChanger* c = self.get()) {
                c->fading_ = true;
                // The ramp starts from the alphas of this moment; with no image or tip the
                // fallback values go unused.
                c->fadeFrom_ = c->overlay ? c->overlay->color.a : 0;
                c->tipFrom_ = c->tipText ? c->tipText->color.a : 1;
            }
        });
        anim->on_state_end(kFadeOutState, [self] {
            if (LevelChanger* c = self.get()) c->BeginLoad();
        });
    }
    ShowRandomTip();
}

// A tip is a look, not an outcome: it draws from the cosmetic stream so a battle plays the same
// with or without the overlay.
void LevelChanger::ShowRandomTip() {
    if (tips.empty()) return;
    int i = eng::cosmetic_random().range(0, int(tips.size()));
    eng::Text* t = tipText.get();
    if (!t) return;
    // A tip label bound to the localisation tables shows the tip's entry of its table.
    if (auto* bound = t->game_object().get_component<eng::LocalizedText>())
        bound->set_entry(tips[size_t(i)]);
    else
        t->set_text(tips[size_t(i)]);
}

void LevelChanger::BeginLoad() {
    // loadStarted_ is not lowered again, so the state's end and the direct call from update can
    // start one load between them.
    if (loadStarted_ || !is_live()) return;
    loadStarted_ = true;
    start_routine(OnFadeComplete());
}

eng::Routine LevelChanger::OnFadeComplete() {
    co_await eng::wait_seconds(kLoadDelay);
    eng::World::current().load_scene(LevelToload);
}

void LevelChanger::ApplyFadeAlpha() {
    eng::Animator* anim = animator.get();
    // fading_ stays true once set, so this check is what stops the ramp if the animator leaves the
    // state.
    if (!anim || anim->current_state_index() != fadeState_) return;
    float t = fadeDuration > 0 ? anim->state_time() / fadeDuration : 1;
    if (t > 1) t = 1;
    // An overlay that starts at 0.4 is at 0.4 + 0.6 * 0.5 = 0.7 halfway through, and at 1 from the
    // end on, since t is capped.
    if (eng::Image* img = overlay.get()) img->set_alpha(fadeFrom_ + (1 - fadeFrom_) * t);
    if (eng::Text* tip = tipText.get()) tip->set_alpha(tipFrom_ + (1 - tipFrom_) * t);
}

void LevelChanger::update() {
    if (fade) {
        ShowRandomTip();
        eng::Animator* anim = animator.get();
        // fadeState_ is still -1 if awake found no animator, and then no state end would ever call
        // BeginLoad.
        if (anim && anim->is_active_and_enabled() && fadeState_ >= 0) {
            anim->set_trigger(kFadeOutTrigger);
        } else {
            // Nothing to play the fade: the battle still has to reach its results.
            BeginLoad();
        }
        fade = false;
        // Replaces any level given to FadeToLevel before. It may follow BeginLoad because the
        // routine reads LevelToload only after its wait.
        LevelToload = kResultsScene;
    }
    if (fading_) ApplyFadeAlpha();
}
