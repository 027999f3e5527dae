#pragma once
// The reward panel that every level-up opens: a chest that wobbles, opens and shows "Level Up!"
// with the diamonds paid. The diamonds are stored the moment the reward shows, so a tap that hides
// the panel early, or a run that ends meanwhile, loses nothing. The panel hides itself after
// disableTimer seconds, or at the next tap.
//
// Scene wiring: chest_and_particles (hidden until a reward), reward_chest (an image with the
// chest's sound source), reward_chest_open (the opened chest's sprite), reward_text and the two
// particle effects.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
class Text;
class UiRect;
}  // namespace eng

class XPLevelUpRewardManager : public eng::Component {
public:
    static constexpr float kWobbleDegrees = 8.5f;

    eng::Ref<eng::GameObject> chest_and_particles;
    eng::Ref<eng::Image> reward_chest;
    eng::Ref<eng::UiRect> reward_chest_rect;  // taken from reward_chest before the first frame
    std::string reward_chest_open;
    eng::Ref<eng::Text> reward_text;
    eng::Ref<eng::ParticleSystem> reward_particle1;  // spins
    eng::Ref<eng::ParticleSystem> reward_particle2;  // bursts when the chest opens
    int rewardAmount = 0;                            // set by the experience bar before WinXPReward
    float disableTimer = 8.0f;                       // game seconds

    // Shows the panel for rewardAmount diamonds and pays them.
    void WinXPReward();
    void HideRewardPanel();
    // Waits disableTimer seconds, then hides the panel.
    eng::Routine DisablePanel();

    void start() override;
    void update() override;  // a tap hides the panel

private:
    void take_chest_rect();
};
