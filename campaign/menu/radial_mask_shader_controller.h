#pragma once
// A radial wipe on a sprite: its material's "_RemovedSegment" runs from 1 (all of it removed) to
// 0 (none), then from 0 to 2, each over transitionDuration with the tweens' default easing. How
// the values draw is the material's: a radial mask removes the share min(value, 1) clockwise from
// the top (see SpriteRenderer::radial_mask), so the sprite wipes in and then out again.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/sprite_renderer.h"

class RadialMaskShaderController : public eng::Component {
public:
    static constexpr std::string_view kProperty = "_RemovedSegment";

    eng::Ref<eng::GameObject> radialImage;  // with a sprite renderer
    // The sprite's own material values: each renderer keeps its own, so the wipe touches only
    // this sprite.
    eng::Ref<eng::SpriteRenderer> radialMaterial;
    float transitionDuration = 0.5f;

    void start() override;
    // The second half: from 0 to 2.
    void FadeOutSprite();
};
