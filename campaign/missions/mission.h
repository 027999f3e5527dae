#pragma once
// One mission of the board: a number of kills of one kind of attacker, and what claiming it pays.
// The board keeps the records in a queue and stores each as the JSON text of its public fields in
// declaration order:
//   {"mission_id":0,"description":"Destroy Missiles","reward_icon":"100Kcash-01","reward":1000,
//    "reward_increment_rate":1.0,"current_score":0,"required_score":20,
//    "required_score_increment_rate":80}
// The six templates, one per kind, are the first queue of every profile.
#include <array>
#include <string>
#include <string_view>

class Mission {
public:
    // Kinds, by mission_id.
    static constexpr int kMissiles = 0;
    static constexpr int kBombs = 1;
    static constexpr int kBomber = 2;
    static constexpr int kMissileJet = 3;
    static constexpr int kNukeBomber = 4;
    static constexpr int kNukeBomb = 5;
    static constexpr int kKinds = 6;

    int mission_id = 0;                     // the kind, 0 to 5
    std::string description;                // the template's English text; stored, never shown
    std::string reward_icon;                // the reward picture's sprite; stored, never read back
    int reward = 0;                         // cash for kinds 0 to 3, diamonds for 4 and 5
    float reward_increment_rate = 0.0f;     // growth of the reward at each claim
    int current_score = 0;                  // kills since the last claim; may pass the requirement
    int required_score = 0;                 // kills needed to claim
    int required_score_increment_rate = 0;  // added to the requirement at each claim

    Mission() = default;
    Mission(int mission_id, std::string description, std::string reward_icon, int reward,
            float reward_increment_rate, int current_score, int required_score,
            int required_score_increment_rate);

    // The templates, made once when the game starts.
    static const Mission mission1, mission2, mission3, mission4, mission5, mission6;
    // The template of a kind (0 to 5), in queue order.
    static const std::array<const Mission*, kKinds> templates;

    static bool is_kind(int id) { return id >= 0 && id < kKinds; }

    // The stored form.
    std::string ToJson() const;
    // Reads a stored record. False, leaving out as it was, when the text is no JSON object or a
    // number field is missing, of the wrong type or out of range; why then says what. The two
    // texts are not needed to play and read as empty when missing.
    static bool FromJson(std::string_view text, Mission& out, std::string* why = nullptr);

    // A claim's growth of the reward: reward + (reward_increment_rate x reward), the product in
    // single precision and cut toward zero, as the board has always grown it (the missile jet's
    // 6000 grows to 13799). The result stops at the int limits instead of wrapping.
    static int GrownReward(int reward, float reward_increment_rate);

    bool operator==(const Mission&) const = default;
};
