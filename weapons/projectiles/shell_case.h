#pragma once
// A spent case thrown out by a gun: it flies on the ejection impulse and goes after 3 s of game
// time.
//
// Template: a dynamic Rigidbody2D and a SpriteRenderer.
#include "engine/core/component.h"

class ShellCase : public eng::Component {
public:
    static constexpr float kLifeTime = 3.0f;

    void start() override;
};
