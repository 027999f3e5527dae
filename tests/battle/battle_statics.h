#pragma once
// The battle's class-wide state back to a level-1, three-wave battle with nothing booked, so tests
// don't see what an earlier test's battle left behind.
#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "campaign/level_changer.h"

inline void reset_battle_statics() {
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 3;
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
