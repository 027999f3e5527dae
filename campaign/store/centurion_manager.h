#pragma once
// The close-in turret's shop panel: the turret is bought once for 5,000 diamonds from the store's
// counter; afterwards the same button buys rounds, 1,000 for 2,000,000 cash a batch, as long as
// the cash lasts. It belongs on a screen whose StoreManager has started (the counter it pays
// from is loaded there).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class CenturionManager : public eng::Component {
public:
    static constexpr int kTurretPrice = 5000;   // diamonds
    static constexpr float kRoundsPerBatch = 1000;

    // Set in the scene; any may be absent.
    eng::Ref<eng::Button> centurion;   // the buy button
    eng::Ref<eng::Image> cost_icon;    // shows the diamond until the turret is owned
    std::string cashIcon;              // the sprite put into cost_icon once it is
    eng::Ref<eng::Text> buyText;
    eng::Ref<eng::Text> ammoCount_text;

    int roundsCost = 2000000;  // cash, one batch of rounds
    float ammoCount = 0;       // rounds owned, re-read every frame
    bool IsCenturionOwned = false;

    void update() override;
    void buy();

private:
    eng::Ref<eng::Text> shown_ammo_label_;
    float shown_ammo_ = -1;
};
