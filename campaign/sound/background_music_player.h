#pragma once
// The battle ambience: 3 s of game time after the battle scene starts (a paused battle waits
// longer), one of three war sounds starts, drawn with equal chance.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class BackgroundMusicPlayer : public eng::Component {
public:
    static constexpr float kDelay = 3.0f;  // game seconds

    // Each with a sound source holding one war-ambience sound (looping or not as set there).
    eng::Ref<eng::GameObject> backgroundWarSound1;
    eng::Ref<eng::GameObject> backgroundWarSound2;
    eng::Ref<eng::GameObject> backgroundWarSound3;

    void start() override;
    eng::Routine PlayWarSound();
};
