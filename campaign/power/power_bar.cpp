/*
 * Runs the screen's enemy power bar from stored profile values. On start it subscribes to the
 * remote configuration, asks for a fetch and picks the row of keys and chest amounts that belongs
 * to the active scene; stored power and chest count then decide whether WinReward pays a chest. A
 * server answer arrives later through checkForAddedPower, which fills the added-power fields and
 * lets AddPower raise and store currentPower. Each frame PowerBarFiller moves the image towards
 * currentPower / maxPower. has_row_ gates all of this: until SelectRow succeeds, nothing is paid,
 * drawn or added to the power.
 */
#include "campaign/power/power_bar.h"

#include <algorithm>
#include <array>

#include "campaign/experience/reward_chest.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui_rect.h"
#include "engine/core/world.h"
#include "game/profile.h"
#include "services/platform/remote_config.h"

namespace {

constexpr std::string_view kRageMenu = "Rage Mode";

// The added-power and last-applied fields, in the nations' order.
constexpr std::array<float PowerBar::*, ids::kNationCount> kAddedPower = {
    &PowerBar::USAEnemy_AddedPower,     &PowerBar::RussiaEnemy_AddedPower,
    &PowerBar::IsraelEnemy_AddedPower,  &PowerBar::ChinaEnemy_AddedPower,
    &PowerBar::UkraineEnemy_AddedPower, &PowerBar::DPRKEnemy_AddedPower,
    &PowerBar::IranEnemy_AddedPower,
};
// Both tables are read with the same index as ids::kNations, so a new or moved nation must change
// place in all three together; otherwise one nation's addition would be credited to another.
constexpr std::array<float PowerBar::*, ids::kNationCount> kLastAddedPower = {
    &PowerBar::LastUSAEnemy_AddedPower,     &PowerBar::LastRussiaEnemy_AddedPower,
    &PowerBar::LastIsraelEnemy_AddedPower,  &PowerBar::LastChinaEnemy_AddedPower,
    &PowerBar::LastUkraineEnemy_AddedPower, &PowerBar::LastDPRKEnemy_AddedPower,
    &PowerBar::LastIranEnemy_AddedPower,
};

// A percentage of the maximum taken as a whole number, the remainder dropped.
std::int64_t threshold(float maximum, int percent) { return std::int64_t(maximum) * percent / 100; }

}  // namespace

// SelectRow takes maxPower from here by the nation's id. A nation added to ids::kNations needs its
// own line, because the fallback of 0 would become the divisor in PowerBarFiller.
float PowerBar::max_power(std::string_view nation_id) {
    if (nation_id == "USA") return USAEnemy_maxPower;
    if (nation_id == "Russia") return RussiaEnemy_maxPower;
    if (nation_id == "Israel") return IsraelEnemy_maxPower;
    if (nation_id == "China") return ChinaEnemy_maxPower;
    if (nation_id == "Ukraine") return UkraineEnemy_maxPower;
    if (nation_id == "DPRK") return DPRKEnemy_maxPower;
    if (nation_id == "Iran") return IranEnemy_maxPower;
    if (nation_id == ids::kRage) return Rage_maxXP;
    return 0.0f;
}

// Returns a reference so that callers can assign through it. The index is not checked and must be
// below ids::kNationCount.
float& PowerBar::added_power(std::size_t nation) { return this->*kAddedPower[nation]; }
float& PowerBar::last_added_power(std::size_t nation) { return this->*kLastAddedPower[nation]; }

// Matches the whole scene name. On no match it returns false and leaves row_ and maxPower as they
// were, so callers must go by the result.
bool PowerBar::SelectRow(std::string_view scene) {
    if (scene == kRageMenu) {
        // Cleared first so that no nation pointer survives from an earlier row: the null nation is
        // how AddPower recognises the Rage screen.
        row_ = {};
        row_.power = {std::string(keys::RageXP.text), Rage_maxXP};
        row_.opened_chest = {std::string(keys::RageOpenedChest.text), keys::RageOpenedChest.def};
        row_.chests = kRageChests;
        maxPower = Rage_maxXP;
        return true;
    }
    for (std::size_t i = 0; i < ids::kNations.size(); ++i) {
        const ids::Nation& n = ids::kNations[i];
        if (n.levels_scene != scene) continue;
        row_ = {};
        row_.nation = &n;
        row_.nation_index = i;
        row_.power = keys::enemy_current_power(n);
        row_.opened_chest = keys::opened_chest(n);
        row_.last_added_power = keys::last_enemy_added_power(n);
        row_.chests = kNationChests;
        maxPower = max_power(n.id);
        return true;
    }
    return false;
}

void PowerBar::start() {
    if (eng::Image* chest = reward_chest.get(); chest && !reward_chest_rect)
        reward_chest_rect = chest->game_object().get_component<eng::UiRect>();

    // The handler holds a handle, not this: a bar destroyed before the answer is skipped.
    eng::Ref<PowerBar> self(this);
    auto& rc = platform::remote_config();
    // An id of 0 means not subscribed, so running start again does not add a second handler.
    if (subscription_.id == 0) {
        subscription_.id = rc.subscribe_fetch_completed([self](const platform::FetchResult& r) {
            if (PowerBar* bar = self.get()) bar->checkForAddedPower(r);
        });
    }
    // Asked for only after subscribing, so the answer finds the handler in place.
    rc.fetch(eng::Json::object(), eng::Json::object());

    // A bar belongs on one of the eight screens; elsewhere it shows nothing and stores nothing.
    has_row_ = SelectRow(eng::World::current().active_scene_name());
    if (!has_row_) return;
    currentPower = profile::get(keys::FloatKey(row_.power));
    opened_chest = profile::get(keys::IntKey(row_.opened_chest));
    // Taken once and kept for the whole visit. With a first frame of 0.02 s it is 0.04, so each
    // later frame closes 4 % of the remaining gap, whatever that frame's own length.
    lerpSpeed = 2.0f * eng::Time::delta_time();

    // Judged in whole numbers, once a visit: a screen past both thresholds with no chest opened
    // opens the first now and the second on the next visit.
    const double power = currentPower;
    // For a maximum of 700000 the thresholds are 420000 and 210000. A stored power of 400000 with
    // no chest opened meets only the first; 200000 meets both, yet WinReward runs once and leaves
    // the count at 1, which only the second test accepts next time. A count of 2 fails both tests.
    const bool first =
        power <= double(threshold(maxPower, kFirstChestPercent)) && opened_chest == 0;
    const bool second =
        power <= double(threshold(maxPower, kSecondChestPercent)) && opened_chest <= 1;
    if (first || second) WinReward();
}

// Pays without looking at the power: whether a chest is due is decided in start. The count is
// stored here, which is what keeps the next visit from paying the same chest again.
void PowerBar::WinReward() {
    if (!has_row_) return;
    reward_chest::show_panel(chest_and_particles, reward_text);

    // Read before the count goes up. On a nation screen a count of 0 pays 400 and a count of 1
    // pays 1000; on the Rage menu they pay 200 and 400.
    const int amount = row_.chests[opened_chest <= 0 ? 0 : 1];
    profile::add_diamonds(amount);

    ++opened_chest;
    profile::set(keys::IntKey(row_.opened_chest), opened_chest);

    if (eng::Text* text = reward_text.get()) text->set_text(eng::plain_int(amount));

    reward_chest::spin(reward_particle1);
    reward_chest::play_sound(reward_chest);
    reward_chest::wobble_then_open(kWobbleDegrees, {reward_chest_rect, reward_particle2,
                                                    reward_chest, reward_chest_open, reward_text});
}

void PowerBar::checkForAddedPower(const platform::FetchResult& response) {
    // The cache and the defaults say nothing new: only the server adds power.
    if (response.origin != platform::ConfigOrigin::Remote) return;
    // All nations are overwritten, not just the one on screen. A key absent from the answer
    // becomes 0, which AddPower treats as no addition.
    for (std::size_t i = 0; i < ids::kNations.size(); ++i)
        added_power(i) =
            response.config.get_float(keys::remote::enemy_added_power(ids::kNations[i]), 0.0f);
    if (eng::Text* label = combatReportText.get()) {
        label->rich = false;  // the server's text is drawn as written
        label->set_text(response.config.get_string(keys::remote::CombatReportText, ""));
    }
    AddPower();
}

void PowerBar::AddPower() {
    // The stored marks are read again before the comparison, so an addition applied on an earlier
    // visit is recognised even though this component's fields started at 0.
    for (std::size_t i = 0; i < ids::kNations.size(); ++i)
        last_added_power(i) =
            profile::get(keys::FloatKey(keys::last_enemy_added_power(ids::kNations[i])));
    if (!has_row_ || !row_.nation) return;  // Rage gets no remote power

    const std::size_t i = row_.nation_index;
    const float added = added_power(i);
    // Written as a negation so that a value that is not a number is rejected along with 0 and
    // negatives. A value equal to the last one applied has already been added and is skipped.
    if (!(added > 0.0f) || added == last_added_power(i)) return;
    // The sum stops at the maximum, while the mark keeps the full value received: 690000 + 50000
    // is stored as 700000 and marked as 50000. Marking the 10000 really gained would make the same
    // answer count as new next time.
    currentPower = std::min(currentPower + added, maxPower);
    profile::set(keys::FloatKey(row_.power), currentPower);
    last_added_power(i) = added;
    profile::set(keys::FloatKey(row_.last_added_power), added);
    if (eng::GameObject* report = combatReport.get()) report->set_active(true);
}

void PowerBar::PowerBarFiller() {
    if (eng::Image* bar = powerBar.get()) {
        // Moves by a share of the gap, so the bar slows as it nears its goal: with lerpSpeed 0.04,
        // a fill of 1.0 and a goal of 0.5, the next fills are 0.98 and 0.9608.
        float fill = bar->fill_amount + (currentPower / maxPower - bar->fill_amount) * lerpSpeed;
        if (!(fill >= 0.0f)) fill = 0.0f;  // a stored power that reads as no number
        if (fill > 1.0f) fill = 1.0f;
        bar->fill_amount = fill;
    }
    // In memory only: a stored power below 0 shows as 0 and stays stored as it is.
    currentPower = std::clamp(currentPower, 0.0f, maxPower);
    eng::Text* label = powerText.get();
    // The label is compared as well as the number, because shown_power_ starts at 0: without it, a
    // power of exactly 0 would never be written on the first frame.
    if (label && (label != shown_label_.get() || currentPower != shown_power_)) {
        label->set_text(eng::format_n0(double(currentPower)));
        shown_power_ = currentPower;
    }
    shown_label_ = label;
}

void PowerBar::update() {
    if (!has_row_) return;
    PowerBarFiller();
    eng::GameObject* panel = chest_and_particles.get();
    // Any press hides the chest panel, wherever it lands. The reward was already paid and stored
    // in WinReward, so closing early loses nothing.
    if (panel && panel->active_self() && eng::Input::get_pointer_down()) panel->set_active(false);
}

void PowerBar::on_destroy() {
    if (subscription_.id != 0) platform::remote_config().unsubscribe(subscription_.id);
    subscription_.id = 0;
}
