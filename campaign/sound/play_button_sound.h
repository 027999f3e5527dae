#pragma once
// A button that plays its own sound: the sound source on the button's object plays on each click.
// The listener is added while the component is enabled and removed when it is disabled, so
// showing the button again does not add a second one.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui/controls.h"

class PlayButtonSound : public eng::Component {
public:
    void PlaySound();

    void on_enable() override;
    void on_disable() override;

private:
    void Unlisten();
    // The listener added; a clone's copy names the clone's button and the listener its button
    // copied, which its own enable replaces.
    eng::Ref<eng::Button> listened_;
    int listener_ = 0;
};
