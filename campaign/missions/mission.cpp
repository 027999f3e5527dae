/*
 * Holds the six mission templates, turns a mission into its stored JSON text and back, and works
 * out how a reward grows. ToJson and FromJson must agree on the field names, since a number that
 * FromJson does not find refuses the whole record.
 */
#include "campaign/missions/mission.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/json.h"

Mission::Mission(int mission_id, std::string description, std::string reward_icon, int reward,
                 float reward_increment_rate, int current_score, int required_score,
                 int required_score_increment_rate)
    : mission_id(mission_id),
      description(std::move(description)),
      reward_icon(std::move(reward_icon)),
      reward(reward),
      reward_increment_rate(reward_increment_rate),
      current_score(current_score),
      required_score(required_score),
      required_score_increment_rate(required_score_increment_rate) {}

namespace {
constexpr const char* kCashIcon = "100Kcash-01";
constexpr const char* kDiamondIcon = "300diamond_bag-01";

// A record is a handful of fields: anything much larger or nested is no record.
constexpr eng::JsonLimits kRecordLimits{std::size_t(64) << 10, 2, 64};

// Reads through 64 bits, so a number too large for an int is refused instead of cut. On failure
// out keeps its value and why names the field.
bool read_int_field(const eng::Json& obj, const char* key, int& out, std::string& why) {
    auto it = obj.find(key);
    std::int64_t v = 0;
    if (it == obj.end() || !eng::json_to_int(*it, v) || v < INT_MIN || v > INT_MAX) {
        why = std::string("no whole number \"") + key + "\"";
        return false;
    }
    out = int(v);
    return true;
}

std::string text_field(const eng::Json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// The last five values are reward, reward growth, score, requirement and requirement growth. One
// claim takes this mission from 1000 for 20 kills to 2000 for 100.
const Mission Mission::mission1{kMissiles, "Destroy Missiles", kCashIcon, 1000, 1.0f, 0, 20, 80};
const Mission Mission::mission2{kBombs, "Destroy bombs", kCashIcon, 3000, 1.1f, 0, 4, 5};
const Mission Mission::mission3{kBomber, "Destroy bomber", kCashIcon, 5000, 1.2f, 0, 1, 5};
const Mission Mission::mission4{kMissileJet, "Destroy missile jet", kCashIcon, 6000, 1.3f, 0, 1, 4};
const Mission Mission::mission5{kNukeBomber, "Destroy Nuclear bomber", kDiamondIcon, 2, 0.5f,
                                0, 1, 2};
const Mission Mission::mission6{kNukeBomb, "Destroy Nuclear bomb", kDiamondIcon, 5, 0.7f, 0, 1, 1};
// Each position must equal the template's mission_id, because MissionManager::RefillMissingKinds
// uses the kind as the index.
const std::array<const Mission*, Mission::kKinds> Mission::templates = {
    &mission1, &mission2, &mission3, &mission4, &mission5, &mission6};

std::string Mission::ToJson() const {
    eng::Json j = eng::Json::object();
    j["mission_id"] = mission_id;
    j["description"] = description;
    j["reward_icon"] = reward_icon;
    j["reward"] = reward;
    j["reward_increment_rate"] = eng::json_float(reward_increment_rate);
    j["current_score"] = current_score;
    j["required_score"] = required_score;
    j["required_score_increment_rate"] = required_score_increment_rate;
    return j.dump();
}

bool Mission::FromJson(std::string_view text, Mission& out, std::string* why) {
    std::string reason;
    auto refuse = [&] {
        if (why) *why = std::move(reason);
        return false;
    };
    eng::Json j;
    if (!eng::parse_json(text, j, kRecordLimits, &reason)) return refuse();
    if (!j.is_object()) {
        reason = "not a record";
        return refuse();
    }
    Mission m;
    // Stops at the first bad field, so the reason names that one. Any int passes, even a
    // mission_id outside 0 to 5; MissionManager handles such kinds itself.
    if (!read_int_field(j, "mission_id", m.mission_id, reason) ||
        !read_int_field(j, "reward", m.reward, reason) ||
        !read_int_field(j, "current_score", m.current_score, reason) ||
        !read_int_field(j, "required_score", m.required_score, reason) ||
        !read_int_field(j, "required_score_increment_rate", m.required_score_increment_rate,
                        reason))
        return refuse();
    auto rate = j.find("reward_increment_rate");
    double d = 0;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The cast to float below is then in range.
    if (rate == j.end() || !eng::json_to_number(*rate, d) || !(std::fabs(d) <= FLT_MAX)) {
        reason = "no number \"reward_increment_rate\"";
        return refuse();
    }
    m.reward_increment_rate = float(d);
    m.description = text_field(j, "description");
    m.reward_icon = text_field(j, "reward_icon");
    out = std::move(m);
    return true;
}

int Mission::GrownReward(int reward, float reward_increment_rate) {
    // Single precision on purpose: 1.3f x 6000 is 7799.9995, so the jet's reward grows by 7799.
    const float growth = reward_increment_rate * float(reward);
    std::int64_t step = 0;
    // Casting a float beyond the integer's range is undefined, so the limits are tested first. The
    // bound is 2 to the power 31, as a float cannot hold INT_MAX exactly.
    if (growth >= 2147483648.0f)
        step = INT_MAX;
    else if (growth <= -2147483648.0f)
        step = INT_MIN;
    else if (growth == growth)  // NaN adds nothing
        step = std::int64_t(growth);
    // Added in 64 bits, so the sum cannot wrap before it is limited. A reward of 5 at rate 0.7
    // grows by 3, cut from 3.5, to 8.
    const std::int64_t sum = std::int64_t(reward) + step;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}
