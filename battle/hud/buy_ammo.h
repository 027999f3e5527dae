#pragma once
// The HUD's buy button: spends the battle's cash on one load of the equipped weapon's ammunition,
// dropped into a mailbox that the active weapon empties into its stock in its next frame.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng { class Text; }
#include "engine/core/static_reset.h"

class BuyAmmo : public eng::Component {
public:
    // Bought ammunition waiting for the weapon; 0 when empty. A purchase replaces, never adds.
    static inline float extra_Ammo = 0;
    static inline eng::StaticReset launch_values{extra_Ammo};

    int ammo_cost = 2000;  // price of the next purchase; every battle's button starts at 2000
    // The button's label, showing ammo_cost; the first label under the button when not set.
    eng::Ref<eng::Text> caption;

    void start() override;
    // The button's click handler (bound in the scene). Plays the AudioSource on this object.
    void Buy_Ammo();

    // Rounds or missiles one purchase gives the weapon with this id.
    static int AmountFor(std::string_view weapon_id);
    // The label for a price: "AMMO $2,000".
    static std::string Caption(int cost);

private:
    void show_price();
};
