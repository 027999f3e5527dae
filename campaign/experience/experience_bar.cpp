/*
 * Turns gathered XP into levels and diamonds and draws the progress. start fills the shared static
 * copies from the profile, then pays the one-time catch-up; update compares those copies each
 * frame, and IncreaseLevel writes its changes back to the profile. Both payments go through
 * Reward, while a routine alternates the label.
 */
#include "campaign/experience/experience_bar.h"

#include <climits>
#include <cstdint>
#include <string>

#include "campaign/experience/xp_level_up_reward_manager.h"
#include "engine/base/format.h"
#include "engine/core/time.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/localized_text.h"
#include "game/profile.h"
#include "game/texts.h"

int ExperienceBar::PastLevelUpRewards(int level) {
    if (level < 2) return 0;
    // A stored level far beyond play would overflow an int: the sum saturates instead.
    const std::int64_t l = level;
    // At level 4 this is 4 * 5 / 2 - 1 = 9, that is 2 + 3 + 4, which pays 180 diamonds.
    const std::int64_t levels = l * (l + 1) / 2 - 1;  // 2 + 3 + ... + level
    // Dividing the limit, rather than multiplying the sum, keeps the test itself from overflowing.
    if (levels > INT_MAX / xpLevelUpRewardMultiplier) return INT_MAX;
    return int(levels) * xpLevelUpRewardMultiplier;
}

void ExperienceBar::LoadWorkingCopies() {
    playerlevel = profile::get(keys::PlayerLevel);
    maxExperience = profile::get(keys::MaxExperience);
    currentExperience = profile::get(keys::CurrentExperience);
}

void ExperienceBar::start() {
    LoadWorkingCopies();

    lerpSpeed = 2.0f * eng::Time::delta_time();

    ShowLevel();
    start_routine(SwitchText());

    hasReceivedPastLevelUpRewards = profile::get(keys::HasReceivedPastLevelUpRewards);
    if (!hasReceivedPastLevelUpRewards) {
        // The panel opens even for nothing (a fresh profile at level 1).
        Reward(PastLevelUpRewards(playerlevel));
        profile::set(keys::HasReceivedPastLevelUpRewards, true);
    }
}

void ExperienceBar::update() {
    // Raises one level per frame at most; XP left over for a further level is handled on the
    // following frames.
    if (currentExperience >= maxExperience) IncreaseLevel();
    ExperienceBarFiller();
}

// The surplus carries over: 70000 XP of 60000 becomes 10000 of 90000. The level rises before the
// reward is computed, so going from 4 to 5 pays 20 * 5 = 100, matching the terms of
// PastLevelUpRewards.
void ExperienceBar::IncreaseLevel() {
    currentExperience -= maxExperience;
    profile::set(keys::CurrentExperience, currentExperience);
    maxExperience += kExperienceStep;
    profile::set(keys::MaxExperience, maxExperience);
    if (playerlevel < INT_MAX) ++playerlevel;
    profile::set(keys::PlayerLevel, playerlevel);

    const std::int64_t diamonds = std::int64_t(xpLevelUpRewardMultiplier) * playerlevel;
    Reward(diamonds > INT_MAX ? INT_MAX : int(diamonds));
}

void ExperienceBar::Reward(int amount) {
    if (XPLevelUpRewardManager* panel = xPLevelUpRewardManager.get()) {
        panel->rewardAmount = amount;
        panel->WinXPReward();
    } else {
        // A screen without a panel still pays what the level-up earned.
        profile::add_diamonds(amount);
    }
}

void ExperienceBar::ExperienceBarFiller() {
    eng::Image* bar = Experiencebar.get();
    if (!bar) return;
    // Closes a fixed share of the gap: with lerpSpeed 0.03, a fill of 0.2 and 45000 of 90000 XP,
    // the next fill is 0.2 + 0.3 * 0.03 = 0.209.
    float fill =
        bar->fill_amount + (currentExperience / maxExperience - bar->fill_amount) * lerpSpeed;
    // A stored XP that reads as no number (0 of 0) leaves the bar empty.
    if (!(fill >= 0.0f)) fill = 0.0f;
    // XP can still exceed maxExperience after a level-up, making the target more than 1.
    if (fill > 1.0f) fill = 1.0f;
    bar->fill_amount = fill;
}

// Waits first because start has already shown the level. The label is rebuilt just at each switch,
// so a new level can take up to 6 s to appear.
eng::Routine ExperienceBar::SwitchText() {
    for (;;) {
        co_await eng::wait_seconds(kSwitchSeconds);
        ShowExperience();
        co_await eng::wait_seconds(kSwitchSeconds);
        ShowLevel();
    }
}

void ExperienceBar::ShowLevel() {
    if (eng::Text* label = levelText.get())
        eng::LocalizedText::bind(*label, texts::kExperienceBar, texts::experience_bar::kLevel,
                                 {{std::string(texts::arg::kLevel), eng::plain_int(playerlevel)}});
}

void ExperienceBar::ShowExperience() {
    if (eng::Text* label = levelText.get())
        eng::LocalizedText::bind(
            *label, texts::kExperienceBar, texts::experience_bar::kExperience,
            {{std::string(texts::arg::kCurrent), eng::format_n0(double(currentExperience))},
             {std::string(texts::arg::kMax), eng::format_n0(double(maxExperience))}});
}
