#pragma once
// Ad buttons of the menus: the pop-up that offers a drawn diamond amount every few openings of
// its screen, and a plain button that asks for a rewarded ad.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ui/graphics.h"

class AdPopUpManager : public eng::Component {
public:
    static constexpr int kRewardMin = 30, kRewardMax = 60;  // both included

    // Set in the scene: the pop-up (may be absent: nothing is shown or hidden) and its label
    // (present whenever the pop-up is).
    eng::Ref<eng::GameObject> adPopupPanel;
    eng::Ref<eng::Text> adRewardAmountText;
    int showAdEveryXOpens = 3;
    // The profile key that counts this screen's openings.
    std::string sceneKey;
    // Drawn at every opening.
    int diamondRewardAmount = 0;

    void start() override;

    void ShowAdPopup();
    void HideAdPopup();
    void ShowAd();  // the pop-up's watch button
};

class PlayAd : public eng::Component {
public:
    void Display_Video();
};
