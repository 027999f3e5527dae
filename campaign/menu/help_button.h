#pragma once
// The help panel toggle: hidden whenever its screen starts; the stored "helpPanelState" (1 shown,
// 0 hidden) decides every frame, and the button flips it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ui/controls.h"
#include "engine/core/static_reset.h"

class HelpButton : public eng::Component {
public:
    static inline int helpPanelState = 0;
    static inline eng::StaticReset launch_values{helpPanelState};

    static constexpr int kHidden = 0;
    static constexpr int kShown = 1;

    eng::Ref<eng::GameObject> helpPanel;
    eng::Ref<eng::Button> helpButton;

    // 0 -> 1, 1 -> 0, stored at once; any other state stays. No click sound.
    void helpPanelControl();

    void start() override;
    void update() override;

private:
    void Show(bool shown);
};
