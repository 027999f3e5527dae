#pragma once
// The enemy power bar of each nation's level-select screen and of the Rage menu. Won battles wear
// the enemy's power down (the battle stores it); when it has fallen to 60 % and then to 30 % of
// its maximum, the screen opens a diamond chest, once each and at most one a visit. A server
// answer of the remote configuration can give the screen's enemy new power, once per distinct
// value, and the screen then shows the combat report.
//
// The maxima are class-wide and fixed for the run; the battle's bookkeeping lowers the stored
// power from them.
//
// Scene wiring: powerBar (an image whose fill shows the power's share of the maximum), powerText,
// combatReport (hidden) with its label combatReportText, and the chest panel as on the level-up
// reward panel: chest_and_particles (hidden), reward_chest (an image with the chest's sound
// source), reward_chest_open (sprite), reward_text and the two particle effects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "game/ids.h"
#include "game/profile_keys.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
class Text;
class UiRect;
}  // namespace eng
namespace platform { struct FetchResult; }

class PowerBar : public eng::Component {
public:
    static inline float Rage_maxXP = 200000.0f;
    static inline float USAEnemy_maxPower = 700000.0f;
    static inline float RussiaEnemy_maxPower = 1000000.0f;
    static inline float IsraelEnemy_maxPower = 400000.0f;
    static inline float ChinaEnemy_maxPower = 600000.0f;
    static inline float UkraineEnemy_maxPower = 6000000.0f;
    static inline float DPRKEnemy_maxPower = 8000000.0f;
    static inline float IranEnemy_maxPower = 10000000.0f;
    static inline eng::StaticReset launch_values{
        Rage_maxXP, USAEnemy_maxPower, RussiaEnemy_maxPower, IsraelEnemy_maxPower,
        ChinaEnemy_maxPower, UkraineEnemy_maxPower, DPRKEnemy_maxPower, IranEnemy_maxPower};

    // The maximum power of a nation by its id ("USA"...), or of the Rage enemy for "Rage";
    // 0 for any other text.
    static float max_power(std::string_view nation_id);

    // Chests open when the power has fallen to these percentages of the maximum.
    static constexpr int kFirstChestPercent = 60;
    static constexpr int kSecondChestPercent = 30;
    // Diamonds of the first and the second chest.
    static constexpr int kNationChests[2] = {400, 1000};
    static constexpr int kRageChests[2] = {200, 400};
    static constexpr float kWobbleDegrees = 10.0f;

    eng::Ref<eng::Image> powerBar;
    eng::Ref<eng::Text> powerText;
    eng::Ref<eng::GameObject> combatReport;
    eng::Ref<eng::Text> combatReportText;

    eng::Ref<eng::GameObject> chest_and_particles;
    eng::Ref<eng::Image> reward_chest;
    eng::Ref<eng::UiRect> reward_chest_rect;  // taken from reward_chest before the first frame
    std::string reward_chest_open;
    eng::Ref<eng::Text> reward_text;
    eng::Ref<eng::ParticleSystem> reward_particle1;  // spins
    eng::Ref<eng::ParticleSystem> reward_particle2;  // bursts when the chest opens

    // The remote additions last received, in the nations' order.
    float USAEnemy_AddedPower = 0, RussiaEnemy_AddedPower = 0, IsraelEnemy_AddedPower = 0,
          ChinaEnemy_AddedPower = 0, UkraineEnemy_AddedPower = 0, DPRKEnemy_AddedPower = 0,
          IranEnemy_AddedPower = 0;
    // The additions last applied, as stored, in the same order.
    float LastUSAEnemy_AddedPower = 0, LastRussiaEnemy_AddedPower = 0,
          LastIsraelEnemy_AddedPower = 0, LastChinaEnemy_AddedPower = 0,
          LastUkraineEnemy_AddedPower = 0, LastDPRKEnemy_AddedPower = 0,
          LastIranEnemy_AddedPower = 0;

    float currentPower = 0;
    float maxPower = 0;
    float lerpSpeed = 0;  // the fill's approach per frame: twice the first frame's time
    int opened_chest = 0;

    // Opens the next chest and pays it.
    void WinReward();
    // One step of the fill, and the power shown.
    void PowerBarFiller();
    // The fetch-completed handler: only the server's values count.
    void checkForAddedPower(const platform::FetchResult& response);
    // Applies the screen's remote addition, once per distinct value.
    void AddPower();

    void start() override;
    void update() override;
    void on_destroy() override;  // unsubscribes

    // The added-power and last-applied fields of the nation at this position of ids::kNations.
    float& added_power(std::size_t nation);
    float& last_added_power(std::size_t nation);

private:
    // The screen's row: which enemy, its keys and its chests.
    struct Row {
        const ids::Nation* nation = nullptr;  // none on "Rage Mode"
        keys::Built<keys::Form::Float> power;
        keys::Built<keys::Form::Int> opened_chest;
        keys::Built<keys::Form::Float> last_added_power;  // nation screens only
        const int* chests = nullptr;                      // first and second chest
        std::size_t nation_index = 0;
    };
    bool SelectRow(std::string_view scene);

    // A clone subscribes on its own: the id is not copied.
    struct Subscription {
        std::uint32_t id = 0;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
    };

    Row row_;
    bool has_row_ = false;
    Subscription subscription_;
    // The power last shown, so the label is only formatted anew when it changes.
    eng::Ref<eng::Text> shown_label_;
    float shown_power_ = 0;
};
