/*
 * Fills the mission queue, counts kills on it and pays claims, all on one static vector. start
 * loads or creates the queue and puts the kill handlers on the event hub; from then on they go
 * through CountKill, which changes and stores the queue without a board. update reads the queue
 * every frame, so a new score needs no signal, while isMissionChanged makes it set the
 * descriptions again. RefillMissingKinds and IncrementAndAppendMission change the queue in memory
 * only, so their callers must store it.
 */
#include "campaign/missions/mission_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "battle/events/event_manager.h"
#include "battle/wallet/gmaster.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/core/time.h"
#include "game/profile.h"

namespace {

// Takes sums made in 64 bits, where two ints cannot overflow: 2147483647 + 1 comes back as
// 2147483647, not as a negative score.
int saturated(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

// The fields of one slot.
struct SlotFields {
    eng::Ref<eng::Text> MissionManager::*description_text;
    eng::Ref<eng::Text> MissionManager::*reward_text;
    eng::Ref<eng::Text> MissionManager::*score;
    eng::Ref<eng::Image> MissionManager::*reward_icon_Image;
    eng::Ref<eng::Image> MissionManager::*task_bar;
    eng::Ref<eng::GameObject> MissionManager::*task_bar_container;
    eng::Ref<eng::GameObject> MissionManager::*claim_btn;
    eng::Ref<MissionLocalization> MissionManager::*localized_mission_display;
};

// Row s serves queue position s, so one loop can handle the numbered fields of all three slots.
// The entries are pointers to members, read as this->*f.field; a member in the wrong row would
// draw into another slot.
constexpr std::array<SlotFields, MissionManager::kVisible> kSlots = {{
    {&MissionManager::description_text1, &MissionManager::reward_text1, &MissionManager::score1,
     &MissionManager::reward_icon_Image1, &MissionManager::task_bar1,
     &MissionManager::task_bar_container1, &MissionManager::claim_btn1,
     &MissionManager::localized_mission_display1},
    {&MissionManager::description_text2, &MissionManager::reward_text2, &MissionManager::score2,
     &MissionManager::reward_icon_Image2, &MissionManager::task_bar2,
     &MissionManager::task_bar_container2, &MissionManager::claim_btn2,
     &MissionManager::localized_mission_display2},
    {&MissionManager::description_text3, &MissionManager::reward_text3, &MissionManager::score3,
     &MissionManager::reward_icon_Image3, &MissionManager::task_bar3,
     &MissionManager::task_bar_container3, &MissionManager::claim_btn3,
     &MissionManager::localized_mission_display3},
}};

// Whole queue positions the screen shows (fewer only while a queue is being mended).
std::size_t visible_count() {
    return std::min<std::size_t>(MissionManager::missions.size(), MissionManager::kVisible);
}

}  // namespace

// ------------------------------------------------------------------------------ the queue

void MissionManager::SaveMissionListObjects() {
    for (std::size_t i = 0; i < missions.size(); ++i)
        profile::set(keys::mission(int(i)), missions[i].ToJson());
    // LoadMissionListObjects reads no further than this count. When a queue of six shrinks to
    // five, the record at position 5 stays in the profile, and the lower count keeps it from being
    // read.
    profile::set(keys::MissionsCount, int(missions.size()));
}

void MissionManager::LoadMissionListObjects() {
    int refused = 0;
    // The count is read again on each pass, as the stored queue has always been read.
    for (int i = 0; i < profile::get(keys::MissionsCount); ++i) {
        const auto key = keys::mission(i);
        const std::string text = profile::get(keys::TextKey(key));
        if (text.empty()) {
            // The queue ends here whatever the count says: a damaged count must not make the
            // board read on through keys that were never written.
            eng::log::warning("missions: " + key.text + " is missing; the stored queue ends there");
            ++refused;
            break;
        }
        Mission m;
        std::string why;
        // A record that does not read costs only itself and the loop goes on, while a missing one
        // ends the loop. Either leads to the refill below.
        if (Mission::FromJson(text, m, &why)) {
            missions.push_back(std::move(m));
        } else {
            eng::log::warning("missions: " + key.text + " does not read (" + why + "); left out");
            ++refused;
        }
    }
    // Three to five sound records pass as they are, with no kind added.
    if (refused == 0 && missions.size() >= std::size_t(kVisible)) return;
    RefillMissingKinds(refused ? "the stored queue was damaged" : "the stored queue was too short");
    SaveMissionListObjects();
}

void MissionManager::RefillMissingKinds(std::string_view reason) {
    std::array<bool, Mission::kKinds> present{};
    // An unknown id marks no kind, and its mission stays in the queue. With kinds 3 and 0 kept,
    // the templates of 1, 2, 4 and 5 are appended in that order, each with a score of 0.
    for (const Mission& m : missions)
        if (Mission::is_kind(m.mission_id)) present[std::size_t(m.mission_id)] = true;
    int added = 0;
    for (int k = 0; k < Mission::kKinds; ++k)
        if (!present[std::size_t(k)]) {
            missions.push_back(*Mission::templates[std::size_t(k)]);
            ++added;
        }
    eng::log::warning("missions: " + std::string(reason) + "; kept " +
                      std::to_string(missions.size() - std::size_t(added)) +
                      ", added from the templates " + std::to_string(added));
}

void MissionManager::IncrementAndAppendMission(int mission_placement) {
    if (mission_placement < 0 || std::size_t(mission_placement) >= missions.size()) return;
    const auto at = missions.begin() + mission_placement;
    if (Mission::is_kind(at->mission_id)) {
        // Copied before the erase, which invalidates the iterator. Missiles at reward 1000 and
        // requirement 20 return with 2000 and 100, and after the next claim with 4000 and 180.
        Mission next = *at;
        next.required_score =
            saturated(std::int64_t(next.required_score) + next.required_score_increment_rate);
        next.reward = Mission::GrownReward(next.reward, next.reward_increment_rate);
        next.current_score = 0;
        // The missions behind move up one position: a claim at position 0 brings 1 and 2 to 0 and
        // 1, and the mission at 3 comes on screen at 2.
        missions.erase(at);
        missions.push_back(std::move(next));
    } else {
        missions.erase(at);  // a mission of no known kind leaves for good
    }
}

// ----------------------------------------------------------------------------- counting

void MissionManager::CountKill(int kind) {
    // Only the visible missions count; the queue holds each kind once, so one of them at most.
    for (std::size_t p = 0; p < visible_count(); ++p) {
        Mission& m = missions[p];
        if (m.mission_id != kind) continue;
        // The score goes on past the requirement, but a claim sets it back to 0: with 25 of 20,
        // the extra 5 are not carried over.
        m.current_score = saturated(std::int64_t(m.current_score) + 1);
        SaveMissionListObjects();
    }
}

void MissionManager::IncreamentMissileMissionScore() { CountKill(Mission::kMissiles); }
void MissionManager::IncreamentBombMissionScore() { CountKill(Mission::kBombs); }
void MissionManager::IncreamentBomberMissionScore() { CountKill(Mission::kBomber); }
void MissionManager::IncreamentMissileJetMissionScore() { CountKill(Mission::kMissileJet); }
void MissionManager::IncreamentNukeBomberMissionScore() { CountKill(Mission::kNukeBomber); }
void MissionManager::IncreamentNukeBombMissionScore() { CountKill(Mission::kNukeBomb); }

// ----------------------------------------------------------------------------- the board

void MissionManager::start() {
    lerpSpeed = 2.0f * eng::Time::delta_time();
    hasMissionsBeenAddedToList = profile::get(keys::HasMissionsBeenAddedToList);
    isMissionChanged = true;
    for (const SlotFields& f : kSlots) {
        eng::Text* label = (this->*f.description_text).get();
        this->*f.localized_mission_display =
            label ? label->game_object().get_component<MissionLocalization>() : nullptr;
    }

    if (hasMissionsBeenAddedToList == 1) {
        if (missions.empty()) LoadMissionListObjects();  // once per run
    } else if (hasMissionsBeenAddedToList == 0) {
        for (const Mission* t : Mission::templates) missions.push_back(*t);
        SaveMissionListObjects();
        // Written after the queue, so a flag of 1 stands for a queue that has been stored.
        profile::set(keys::HasMissionsBeenAddedToList, 1);
    } else {
        // Neither "not yet" nor "done": keep what the stored queue holds and fill it up.
        eng::log::warning("missions: \"hasMissionsBeenAddedToList\" holds " +
                          std::to_string(hasMissionsBeenAddedToList) + ", not 0 or 1");
        if (missions.empty()) LoadMissionListObjects();
        // LoadMissionListObjects leaves three to five sound records unfilled, so the kinds still
        // lacking are added here. With all six present this adds nothing.
        RefillMissingKinds("the stored queue's flag was damaged");
        SaveMissionListObjects();
        profile::set(keys::HasMissionsBeenAddedToList, 1);
    }

    // The flag is static, so a later board does not add the handlers a second time.
    if (!isIncreamentMissionScoreSubcribed) {
        EventManager* hub = EventManager::Instance.get();
        if (!hub) {
            // Tried again at the next opening.
            eng::log::warning("missions: no event hub; kills are not counted yet");
        } else {
            // Plain functions: they outlive every board and every scene.
            hub->Missile_Destoyed_Event.add(&IncreamentMissileMissionScore);
            hub->Bomb_Destoyed_Event.add(&IncreamentBombMissionScore);
            hub->Bomber_Destoyed_Event.add(&IncreamentBomberMissionScore);
            hub->MissileJet_Destoyed_Event.add(&IncreamentMissileJetMissionScore);
            hub->NukeBomber_Destoyed_Event.add(&IncreamentNukeBomberMissionScore);
            hub->NukeBomb_Destoyed_Event.add(&IncreamentNukeBombMissionScore);
            isIncreamentMissionScoreSubcribed = true;
        }
    }
}

void MissionManager::update() {
    for (std::size_t s = 0; s < visible_count(); ++s) {
        const SlotFields& f = kSlots[s];
        const Mission& m = missions[s];
        const bool known = Mission::is_kind(m.mission_id);

        // One flag covers all slots, because a claim in slot 1 also changes the missions of slots
        // 2 and 3. It is cleared only after the loop, so each slot sees it.
        if (isMissionChanged) {
            // A mission of no known kind gets an empty label.
            if (MissionLocalization* loc = (this->*f.localized_mission_display).get())
                loc->ChangeMission(loc->EntryOf(m.mission_id));
        }

        if (eng::Image* icon = (this->*f.reward_icon_Image).get(); icon && known) {
            // The picture follows the kind, not the record's own reward_icon: kinds 0 to 3 take
            // the cash picture, 4 and 5 the diamond one. An unknown kind leaves the icon as it
            // was.
            const std::string& sprite = m.mission_id < Mission::kNukeBomber
                                            ? Mission::mission1.reward_icon
                                            : Mission::mission5.reward_icon;
            if (icon->sprite() != sprite) icon->set_sprite(sprite);
        }

        Shown& shown = shown_[s];
        eng::Text* reward_label = (this->*f.reward_text).get();
        // The label is compared as well as the number: shown starts with no label, so a first
        // reward of 0 is still written, and a replaced label gets its text even if the number is
        // the same.
        if (reward_label && (shown.reward_label != reward_label || shown.reward != m.reward)) {
            reward_label->set_text(eng::format_n0(m.reward));
            shown.reward = m.reward;
        }
        shown.reward_label = reward_label;
        eng::Text* score_label = (this->*f.score).get();
        if (score_label && (shown.score_label != score_label ||
                            shown.current_score != m.current_score ||
                            shown.required_score != m.required_score)) {
            score_label->set_text(eng::plain_int(m.current_score) + "/" +
                                  eng::plain_int(m.required_score));
            shown.current_score = m.current_score;
            shown.required_score = m.required_score;
        }
        shown.score_label = score_label;

        TaskBarFiller((this->*f.task_bar).get(), m.current_score, m.required_score,
                      (this->*f.task_bar_container).get(), (this->*f.claim_btn).get());
    }
    isMissionChanged = false;
}

void MissionManager::TaskBarFiller(eng::Image* task_bar, int current_score, int required_score,
                                   eng::GameObject* task_bar_container,
                                   eng::GameObject* claim_btn) {
    // A negative score counts as 0, so a requirement of 0 or less is complete at once and never
    // reaches the division below.
    const int c = std::max(current_score, 0);
    // A complete mission's bar is full; below the requirement, the requirement is above 0.
    const bool complete = c >= required_score;
    if (claim_btn) claim_btn->set_active(complete);
    if (task_bar_container) task_bar_container->set_active(!complete);
    if (!task_bar) return;
    const float share = complete ? 1.0f : float(c) / float(required_score);
    // Moves by a fixed part of the remaining gap. With lerpSpeed 0.1 and 5 of 20 kills, an empty
    // bar goes to 0.025, then 0.0475, toward 0.25. An opening frame longer than half a second
    // makes lerpSpeed exceed 1 and the step pass the share, so the result is clamped.
    const float fill = task_bar->fill_amount + (share - task_bar->fill_amount) * lerpSpeed;
    task_bar->fill_amount = std::clamp(fill, 0.0f, 1.0f);
}

void MissionManager::ClaimReward(int position) {
    // A negative position becomes a huge unsigned value, so this one test refuses both ends.
    if (std::size_t(position) >= visible_count()) return;
    const Mission& m = missions[std::size_t(position)];
    // Only a complete mission pays (its button shows only then).
    if (std::max(m.current_score, 0) < m.required_score) return;

    // The wallet as stored, not as some screen last read it.
    if (m.mission_id >= Mission::kMissiles && m.mission_id <= Mission::kMissileJet) {
        Gmaster::CashToDecimal();
        Gmaster::cash = Gmaster::cash + eng::Money(m.reward);
        Gmaster::StoreCash();
    } else if (m.mission_id == Mission::kNukeBomber || m.mission_id == Mission::kNukeBomb) {
        // Pays twice the record's number, so a reward of 2 gives 4 diamonds. The doubling is done
        // in 64 bits and then limited to an int.
        profile::add_diamonds(saturated(2 * std::int64_t(m.reward)));
    }

    // Must come after the payment: m refers into the queue, and once the mission has moved it no
    // longer names the claimed one.
    IncrementAndAppendMission(position);
    if (missions.size() < std::size_t(kVisible))
        RefillMissingKinds("a claimed mission of no known kind left too few missions");

    const SlotFields& f = kSlots[std::size_t(position)];
    // Switches the slot at once; the next update decides both objects again from the mission that
    // now holds it.
    if (eng::GameObject* claim = (this->*f.claim_btn).get()) claim->set_active(false);
    isMissionChanged = true;
    SaveMissionListObjects();
    if (eng::GameObject* bar = (this->*f.task_bar_container).get()) bar->set_active(true);
}
