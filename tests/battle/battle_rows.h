#pragma once
// The battle that battle tests play. The harness has already put every class-wide field back to
// its launch value (level 0, no waves, nothing booked) before each test.
#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "campaign/level_changer.h"

// Level 1 of three waves.
inline void play_level_one() {
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 3;
}

// Between the battles of one test that share a world (and its event hub): the next battle is
// level 1 of three waves with nothing booked and no end raised.
inline void next_battle() {
    play_level_one();
    GM::Experience = GM::Cash = 0;
    GM::startInfra = GM::lostInfra = GM::lostInfraPercentage = 0;
    GM::missilehit = GM::jethit = GM::Bombhit = GM::nukehit = 0;
    GM::mission_end_state = 0;
    GM::IsBankRageMode = GM::IsCapitalRageMode = GM::IsOilRigRageMode = false;
    GM::IsProtectedBuildingHit = false;
    ExperienceBar::currentExperience = 0;
    RageRankingManager::hasCampaignStarted = false;
    LevelChanger::fade = false;
}
