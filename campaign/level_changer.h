#pragma once
// The battle's loading overlay: shows a tip, and when the battle director asks for it fades out
// and, 2.8 s of game time after the fade, loads the results scene.
#include <string>
#include <vector>

#include "engine/core/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/graphics.h"

class LevelChanger : public eng::Component {
public:
    static inline int LevelToload = 0;  // build index loaded when the fade completes
    static inline bool fade = false;    // raised by each end of a battle, lowered here
    static inline eng::StaticReset launch_values{LevelToload, fade};

    static constexpr int kResultsScene = 7;
    static constexpr float kLoadDelay = 2.8f;  // game seconds after the fade-out ends

    eng::Ref<eng::Animator> animator;  // trigger "fadeout"; its "fadeout" state's end loads
    eng::Ref<eng::Text> tipText;
    // The tip texts; when tipText is bound to the localisation tables (a LocalizedText), the
    // names of the tips' entries in its table.
    std::vector<std::string> tips;
    // The visible fade: the image's alpha (and the tip's) runs from where it is to 1 while the
    // animator plays "fadeout". Optional.
    eng::Ref<eng::Image> overlay;
    // Length of the fade-out in game seconds: the alpha ramp, and the "fadeout" state that awake
    // builds when the animator has none (a scene calling SetupAnimator passes the same length).
    float fadeDuration = 1.0f;

    void awake() override;
    void update() override;

    void FadeToLevel(int levelIndex) { LevelToload = levelIndex; }
    // Started when the fade-out ends: waits 2.8 s of game time, then loads LevelToload.
    eng::Routine OnFadeComplete();

    // Builds the overlay's machine on an animator: "idle" (default) and a one-shot "fadeout" of
    // the given length, entered from any state by the trigger "fadeout". A LevelChanger whose
    // animator lacks the "fadeout" state builds it itself in awake.
    static void SetupAnimator(eng::Animator& anim, float fade_seconds);

private:
    void ShowRandomTip();
    void BeginLoad();  // once per overlay: a second end of the battle does not load twice
    void ApplyFadeAlpha();
    int fadeState_ = -1;
    float fadeFrom_ = 0;
    float tipFrom_ = 1;
    bool fading_ = false;
    bool loadStarted_ = false;
};
