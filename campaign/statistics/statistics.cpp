/*
 * Reports lifetime counters to the game services and handles the statistics panel's buttons. awake
 * finds the manager and start then sends everything once: four groups of achievements as
 * differences from the steps last accepted, and the leaderboards as plain totals. The accepted
 * steps live in the profile and move only when the service answers, while reportInFlight blocks a
 * second report in between. The buttons pass their work to the same manager, and without one they
 * and the reports have no effect beyond the click sound and the panel's own toggling.
 */
#include "campaign/statistics/statistics.h"

#include "campaign/experience/experience_bar.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/world.h"
#include "game/profile.h"
#include "game/texts.h"
#include "services/game_services/gpgs_ids.h"
#include "services/game_services/gpgs_manager.h"
#include "services/rage/rage_ranking_manager.h"

using keys::AchievementOldSteps;

// A row's position matters three times: PostAchievements takes five rows in a run from 0, 5, 10 or
// 15, reportInFlight uses the same index, and each row names the AchievementOldSteps entry of that
// number. Moving a row would compare it with another achievement's stored steps. Each step is a
// fifth of the target, such as 200 for 1000.
const std::array<Statistics::Achievement, 20>& Statistics::Achievements() {
    static const std::array<Achievement, 20> table = {{
        {&keys::TotalMissileHits, 100, 20, &AchievementOldSteps[0],
         &GPGSIds::achievement_100_missiles_intercepted},
        {&keys::TotalMissileHits, 1000, 200, &AchievementOldSteps[1],
         &GPGSIds::achievement_1000_missiles_intercepted},
        {&keys::TotalMissileHits, 10000, 2000, &AchievementOldSteps[2],
         &GPGSIds::achievement_10000_missiles_intercepted},
        {&keys::TotalMissileHits, 25000, 5000, &AchievementOldSteps[3],
         &GPGSIds::achievement_25000_missiles_intercepted},
        {&keys::TotalMissileHits, 50000, 10000, &AchievementOldSteps[4],
         &GPGSIds::achievement_50000_missiles_intercepted},
        {&keys::BombsIntercepted, 100, 20, &AchievementOldSteps[5],
         &GPGSIds::achievement_100_bombs_intercepted},
        {&keys::BombsIntercepted, 1000, 200, &AchievementOldSteps[6],
         &GPGSIds::achievement_1000_bombs_intercepted},
        {&keys::BombsIntercepted, 10000, 2000, &AchievementOldSteps[7],
         &GPGSIds::achievement_10000_bombs_intercepted},
        {&keys::BombsIntercepted, 25000, 5000, &AchievementOldSteps[8],
         &GPGSIds::achievement_25000_bombs_intercepted},
        {&keys::BombsIntercepted, 50000, 10000, &AchievementOldSteps[9],
         &GPGSIds::achievement_50000_bombs_intercepted},
        {&keys::JetHits, 50, 10, &AchievementOldSteps[10], &GPGSIds::achievement_50_jets_intercepted},
        {&keys::JetHits, 100, 20, &AchievementOldSteps[11],
         &GPGSIds::achievement_100_jets_intercepted},
        {&keys::JetHits, 250, 50, &AchievementOldSteps[12],
         &GPGSIds::achievement_250_jets_intercepted},
        {&keys::JetHits, 500, 100, &AchievementOldSteps[13],
         &GPGSIds::achievement_500_jets_intercepted},
        {&keys::JetHits, 1000, 200, &AchievementOldSteps[14],
         &GPGSIds::achievement_1000_jets_intercepted},
        {&keys::NukesIntercepted, 50, 10, &AchievementOldSteps[15],
         &GPGSIds::achievement_50_nukes_intercepted},
        {&keys::NukesIntercepted, 100, 20, &AchievementOldSteps[16],
         &GPGSIds::achievement_100_nukes_intercepted},
        {&keys::NukesIntercepted, 150, 30, &AchievementOldSteps[17],
         &GPGSIds::achievement_150_nukes_intercepted},
        {&keys::NukesIntercepted, 200, 40, &AchievementOldSteps[18],
         &GPGSIds::achievement_200_nukes_intercepted},
        {&keys::NukesIntercepted, 250, 50, &AchievementOldSteps[19],
         &GPGSIds::achievement_250_nukes_intercepted},
    }};
    return table;
}

// Must come before start, whose reports all return at once while this reference is empty.
void Statistics::awake() { gPGSManager = GPGSManager::find(); }

void Statistics::start() {
    Missiles_Intercepted_Achievement_Post();
    Bombs_Intercepted_Achievement_Post();
    Jets_Intercepted_Achievement_Post();
    Nukes_Intercepted_Achievement_Post();
    Leaderboard_Post();
}

// ------------------------------------------------------------------------------ reporting

void Statistics::PostAchievements(std::size_t first) {
    GPGSManager* manager = gPGSManager.get();
    if (!manager) return;
    // Covers one counter's five rows, so first may be at most 15.
    for (std::size_t i = first; i < first + 5; ++i) {
        const Achievement& a = Achievements()[i];
        if (reportInFlight[i]) continue;
        // Whole steps only: 650 hits at 200 per step make 3, and the remaining 50 wait for a later
        // report. With 1 step accepted before, the increment is 2. An increment of 0 is still
        // sent.
        const int steps = profile::get(*a.counter) / a.step;
        const int increment = steps - profile::get(*a.old_step);
        // A counter that fell (an older profile loaded) reports nothing and keeps the old step:
        // the service already holds those steps.
        if (increment < 0) continue;
        // Set before the call, so that an answer given during the call can clear it. Set
        // afterwards, the flag would stay on and block this achievement for the rest of the run.
        reportInFlight[i] = true;
        // The old step follows the service's answer: a report that was refused or lost is sent
        // again at the next opening.
        const keys::IntKey old_step = *a.old_step;
        // Captures values and no this: the flags are class-wide and the key is a copy, so an
        // answer that comes after the screen has closed is still recorded. It stores the steps as
        // they were when sent, so hits counted while waiting go into the next report.
        manager->DoIncrementalAchievement(a.id(), increment, [i, old_step, steps](bool accepted) {
            reportInFlight[i] = false;
            if (accepted) profile::set(old_step, steps);
        });
    }
}

void Statistics::Missiles_Intercepted_Achievement_Post() { PostAchievements(0); }
void Statistics::Bombs_Intercepted_Achievement_Post() { PostAchievements(5); }
void Statistics::Jets_Intercepted_Achievement_Post() { PostAchievements(10); }
void Statistics::Nukes_Intercepted_Achievement_Post() { PostAchievements(15); }

// Sends current totals each time, with no record of what was sent before and no wait for an
// answer. The level comes from ExperienceBar's running value, the other scores from the profile.
void Statistics::Leaderboard_Post() {
    GPGSManager* manager = gPGSManager.get();
    if (!manager) return;
    manager->DoLeaderboard(GPGSIds::leaderboard_level(), ExperienceBar::playerlevel);
    manager->DoLeaderboard(GPGSIds::leaderboard_missiles_destroyed(),
                           profile::get(keys::TotalMissileHits));
    manager->DoLeaderboard(GPGSIds::leaderboard_bombs_destroyed(),
                           profile::get(keys::BombsIntercepted));
    manager->DoLeaderboard(GPGSIds::leaderboard_jets_destroyed(), profile::get(keys::JetHits));
    manager->DoLeaderboard(GPGSIds::leaderboard_nukes_destroyed(),
                           profile::get(keys::NukesIntercepted));
    // The campaign score is posted only once a campaign has started, so otherwise five scores go
    // out.
    if (RageRankingManager::hasCampaignStarted)
        manager->DoLeaderboard(GPGSIds::leaderboard_rage_experience_gained(),
                               profile::get(keys::CampaignXp));
}

// -------------------------------------------------------------------------------- buttons

void Statistics::OpenPanel() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    eng::GameObject* panel = statisticsPanel.get();
    if (!panel) return;
    // Decided by the state at the press, so a double press within the delay toggles once.
    start_routine(TogglePanel(!panel->active_self()));
}

// Waits in real time, so the panel also opens while game time stands still. The panel is looked up
// again after the wait because it may be gone by then.
eng::Routine Statistics::TogglePanel(bool show) {
    co_await eng::wait_real_seconds(kPanelDelay);
    if (eng::GameObject* panel = statisticsPanel.get()) panel->set_active(show);
}

// Saving and loading go straight to the manager, without the click sound that the other buttons
// require.
void Statistics::SaveGameBtn() {
    if (GPGSManager* m = gPGSManager.get()) m->SaveData();
}

void Statistics::LoadGameBtn() {
    if (GPGSManager* m = gPGSManager.get()) m->LoadData();
}

void Statistics::Google_SignInBtn() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    GPGSManager* m = gPGSManager.get();
    if (!m) return;
    // The notice only when the press opens no sign-in panel.
    const bool already = m->SignedInByName();
    // The signed-in state is read before this call, since signing in may change it and a fresh
    // sign-in would then bring up the notice.
    m->SignIn();
    if (already) start_routine(SetactiveTimer());
}

void Statistics::Google_ShowLeaderboardUIBtn() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    if (GPGSManager* m = gPGSManager.get()) m->ShowLeaderboardUIBtn();
}

void Statistics::Google_ShowAchievementsUIBtn() {
    if (!play_click(mainmenuplay::buttonSound1)) return;
    if (GPGSManager* m = gPGSManager.get()) m->ShowAchievementsUI();
}

// The notice is looked up on both sides of the wait, as it may be destroyed meanwhile. The wait
// runs on game time, so a pause keeps the notice up longer.
eng::Routine Statistics::SetactiveTimer() {
    if (eng::GameObject* notice = alreadySignIn_Panel.get()) notice->set_active(true);
    co_await eng::wait_seconds(kNoticeSeconds);
    if (eng::GameObject* notice = alreadySignIn_Panel.get()) notice->set_active(false);
}

// The text is bound before the panel is shown, so the panel does not open with the previous
// message. Without a label the panel still opens.
void Statistics::ShowMessage(std::string_view entry) {
    if (eng::Text* label = saved_loaded_panel_text.get())
        eng::LocalizedText::bind(*label, texts::kCloudSave, entry);
    if (eng::GameObject* panel = saved_loaded_panel.get()) panel->set_active(true);
}
