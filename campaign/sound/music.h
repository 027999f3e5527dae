#pragma once
// The sound switch of the menus ("SoundState": 0 sound on, 1 off; off is the pause of all sound),
// and the same stored switch applied on screens that have no switch button.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui/controls.h"
#include "engine/core/static_reset.h"

class Music : public eng::Component {
public:
    static inline int SoundState = 0;
    static inline eng::StaticReset launch_values{SoundState};

    static constexpr int kSoundOn = 0;
    static constexpr int kSoundOff = 1;

    eng::Ref<eng::Button> SoundButton;  // its image shows the state
    // Index 0 is shown while sound is off, index 1 while it is on.
    std::array<std::string, 2> soundImage;

    // SoundState = the stored "SoundState"; 0 or 1 set the pause of all sound to match. Any
    // other stored value leaves the pause as it is (and the switch does nothing).
    static void ApplyStoredSwitch();

    // The switch button: the click, then on -> off or off -> on, stored at once.
    void SoundControl();

    void start() override;
    void update() override;

private:
    void ShowImage(int index);
};

// Applies the stored switch on a screen without the switch button.
class GameSound : public eng::Component {
public:
    void start() override { Music::ApplyStoredSwitch(); }
};
