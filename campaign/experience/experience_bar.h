#pragma once
// The player's level display on the menu screens. Its class-wide working copies of the level and
// XP are what the battle adds to: they hold 0 until an experience bar starts in the run (the main
// menu carries one), and from then on follow the profile. Every frame the bar raises the level
// once the XP reaches what the next level needs, each level-up paid in diamonds through the
// reward panel; the first bar that opens for a profile also pays, once, the level-ups that the
// player had before this reward existed.
//
// Scene wiring: xPLevelUpRewardManager (the same screen's reward panel), Experiencebar (an image
// whose fill shows the XP gathered toward the next level), levelText (the label that alternates
// between the level and the XP).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/static_reset.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class XPLevelUpRewardManager;

class ExperienceBar : public eng::Component {
public:
    static inline int playerlevel = 0;
    static inline float maxExperience = 0.0f;
    static inline float currentExperience = 0.0f;
    static inline eng::StaticReset launch_values{playerlevel, maxExperience, currentExperience};

    // Each level needs this much more XP than the one before.
    static constexpr float kExperienceStep = 30000.0f;
    // Diamonds per level reached.
    static constexpr int xpLevelUpRewardMultiplier = 20;
    static constexpr float kSwitchSeconds = 3.0f;  // game seconds each text stays

    eng::Ref<XPLevelUpRewardManager> xPLevelUpRewardManager;
    eng::Ref<eng::Image> Experiencebar;
    eng::Ref<eng::Text> levelText;
    float lerpSpeed = 0;  // the fill's approach per frame: twice the first frame's time
    bool hasReceivedPastLevelUpRewards = false;  // the stored flag as read at start

    // The working copies from the stored "playerlevel", "maxExperience" and "currentExperience"
    // (the menu loads them before any battle; a battle started directly does too).
    static void LoadWorkingCopies();

    // The diamonds the one-time catch-up pays at this level: 20 x (2 + 3 + ... + level), none
    // below level 2.
    static int PastLevelUpRewards(int level);

    // One level-up with its reward.
    void IncreaseLevel();
    // Moves the fill one step toward the XP's share of the next level.
    void ExperienceBarFiller();
    // Alternates the label between the XP and the level every 3 s, for the life of the screen.
    eng::Routine SwitchText();

    void start() override;
    void update() override;

private:
    void ShowLevel();
    void ShowExperience();
    void Reward(int amount);
};
