#pragma once
// The mission board: a queue of six missions, one per kind of attacker, of which the first three
// are on screen. Kills announced on the event hub count on the visible missions of their kind; a
// completed mission is claimed for cash or diamonds and goes to the back of the queue with a
// larger reward and requirement. The queue is stored in the profile ("mission" + position, the
// record's JSON text, and "missions_count") at every change.
//
// The queue and the six kill handlers are class-wide: the board subscribes them to the hub at its
// first opening in a run and never removes them, so kills count in every battle from then on,
// with no board on screen. Kills before that first opening are not counted.
//
// Scene wiring, per slot 1 to 3: the description label (carrying a MissionLocalization), the
// reward and score labels, the reward icon image, the progress image and its bar panel, and the
// claim button's object, whose click is bound to ClaimReward1, ClaimReward2 or ClaimReward3.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "campaign/missions/mission.h"
#include "campaign/missions/mission_localization.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/graphics.h"

class MissionManager : public eng::Component {
public:
    // The queue; positions 0, 1 and 2 are slots 1, 2 and 3.
    static inline std::vector<Mission> missions;
    // The six kill handlers are on the hub.
    static inline bool isIncreamentMissionScoreSubcribed = false;
    static inline eng::StaticReset launch_values{missions, isIncreamentMissionScoreSubcribed};

    static constexpr int kVisible = 3;

    eng::Ref<eng::Text> description_text1, description_text2, description_text3;
    eng::Ref<eng::Text> reward_text1, reward_text2, reward_text3;
    eng::Ref<eng::Text> score1, score2, score3;
    eng::Ref<eng::Image> reward_icon_Image1, reward_icon_Image2, reward_icon_Image3;
    eng::Ref<eng::Image> task_bar1, task_bar2, task_bar3;
    eng::Ref<eng::GameObject> task_bar_container1, task_bar_container2, task_bar_container3;
    eng::Ref<eng::GameObject> claim_btn1, claim_btn2, claim_btn3;
    // Found on the description labels before the first frame.
    eng::Ref<MissionLocalization> localized_mission_display1, localized_mission_display2,
        localized_mission_display3;

    bool isMissionChanged = false;       // the slots' descriptions must be set again
    int hasMissionsBeenAddedToList = 0;  // the stored flag as read at the opening
    float lerpSpeed = 0.0f;              // twice the opening frame's time

    // The hub's kill handlers, one per kind 0 to 5.
    static void IncreamentMissileMissionScore();
    static void IncreamentBombMissionScore();
    static void IncreamentBomberMissionScore();
    static void IncreamentMissileJetMissionScore();
    static void IncreamentNukeBomberMissionScore();
    static void IncreamentNukeBombMissionScore();

    // The claim buttons of slots 1, 2 and 3.
    void ClaimReward1() { ClaimReward(0); }
    void ClaimReward2() { ClaimReward(1); }
    void ClaimReward3() { ClaimReward(2); }

    // Moves the claimed mission at this queue position (0 to 2) to the back of the queue, grown;
    // a mission of no known kind leaves the queue.
    static void IncrementAndAppendMission(int mission_placement);
    // Writes the whole queue; reads it back, mending a damaged one (see LoadMissionListObjects).
    static void SaveMissionListObjects();
    // Appends the stored records. Records that do not read are left out; if any was, or fewer
    // than three missions are left, the kinds the queue lacks are added from the templates and the
    // mended queue is stored.
    static void LoadMissionListObjects();

    // One frame of a slot's progress: the claim button once the requirement is met, else the bar
    // panel; the bar's fill eases toward the share of the requirement reached.
    void TaskBarFiller(eng::Image* task_bar, int current_score, int required_score,
                       eng::GameObject* task_bar_container, eng::GameObject* claim_btn);

    void start() override;   // the board's opening: fills the queue, subscribes the handlers
    void update() override;  // draws the three slots

private:
    static void CountKill(int kind);
    // Adds the templates of the kinds no mission of the queue has, in kind order.
    static void RefillMissingKinds(std::string_view reason);
    void ClaimReward(int position);

    // What a slot's labels show, so they are only formatted again when it changes.
    struct Shown {
        eng::Ref<eng::Text> reward_label;
        int reward = 0;
        eng::Ref<eng::Text> score_label;
        int current_score = 0;
        int required_score = 0;
    };
    std::array<Shown, kVisible> shown_{};
};
