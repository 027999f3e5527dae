#pragma once
// The rewarded-ad buttons: double ammunition for the next battle and free diamonds on the
// level-select screens, the EMP in battle (with its 60 s cooldown bar). The class-wide flags
// tell the ad reward handler which button asked for the ad that is showing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/core/tween.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"

class boosters : public eng::Component {
public:
    // The last value read from "doubleAmmoState".
    static inline std::string doubleAmmoState;
    // The two values "doubleAmmoState" takes: a battle consumed the doubling / one is pending.
    static inline std::string doubleAmmoUsed = "DoubleAmmoUsed";
    static inline std::string doubleAmmoNotUsed = "DoubleAmmoNotUsed";
    // A rewarded ad failed to open on a level-select screen (raised by the ad reward handler).
    static inline bool IsAdunavailable = false;
    // Which button asked for the current ad.
    static inline bool double_ammo_btn_clicked = false;
    static inline bool add_free_diamond_btn_clicked = false;
    static inline bool activate_EMP_btn_clicked = false;
    // The EMP reward arrived and `EMP` has not acted on it yet.
    static inline bool is_EMP_activated = false;
    static inline eng::StaticReset launch_values{
        doubleAmmoState, doubleAmmoUsed, doubleAmmoNotUsed, IsAdunavailable,
        double_ammo_btn_clicked, add_free_diamond_btn_clicked, activate_EMP_btn_clicked,
        is_EMP_activated};

    // Seconds the EMP field stays up, and the cooldown bar's full height in reference pixels.
    static constexpr float kEmpSeconds = 60.0f;
    static constexpr float kCooldownHeight = 60.0f;
    static constexpr float kAdNoticeSeconds = 2.0f;

    eng::Ref<eng::Button> doubleAmmoButton;
    eng::Ref<eng::Image> _cooldownbutton;  // over the EMP button; its height shows the cooldown
    eng::Ref<eng::GameObject> adUnavailable;

    // Reads "doubleAmmoState" into doubleAmmoState; true when the last doubling was used up.
    static bool IsDoubleAmmoReady();

    void start() override;

    // Click handlers, bound in the scenes.
    void DoubleAmmo();
    void AddFreeDiamond();
    void ActivateEMP(bool pauseGame);
    void AdStatusPanelOff();

private:
    void ShowAdUnavailableIfRaised();
    eng::Tween cooldown_;
};
