#pragma once
// The free-offers panel: a promotion-code field. The server's remote configuration names the
// current code, its amount and whether it pays diamonds (twice the amount shown) or cash; each
// code pays once per player, until the server names another. Until a server answer arrives in
// this panel's lifetime there is no code, and the panel asks the player to check the connection;
// so does a code of "Null" or an empty one (nothing can be redeemed with an empty entry).
//
// Scene wiring: freeOffersPanel (hidden), promo_code_input_field_text, promo_reward_panel
// (hidden, with the sound source it plays on a redemption) and its label promo_reward_text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
class InputField;
class Text;
}  // namespace eng
namespace platform { struct FetchResult; }

class FreeOffers : public eng::Component {
public:
    static constexpr float kMessageSeconds = 2.0f;  // game time
    static constexpr std::string_view kNoCode = "Null";

    eng::Ref<eng::GameObject> freeOffersPanel;
    eng::Ref<eng::InputField> promo_code_input_field_text;
    eng::Ref<eng::GameObject> promo_reward_panel;
    eng::Ref<eng::Text> promo_reward_text;
    bool playerHasRedeemedPromoCode = false;
    std::optional<std::string> promo_code;  // none until a server answer
    bool isDiamondPromo = false;
    int promo_reward_amount = 0;

    // Button handlers.
    void OpenPanel();  // shows the panel when hidden, hides it when shown
    void SubmitPromoCode();
    // The fetch-completed handler: only the server's values count.
    void GetCurrentPromoInfo(const platform::FetchResult& response);
    // Hides the result panel after kMessageSeconds.
    eng::Routine DisablePromoReward();

    void awake() override;       // subscribes and asks for a fetch
    void on_destroy() override;  // unsubscribes

    FreeOffers() = default;
    FreeOffers(const FreeOffers& other);  // a clone subscribes on its own

private:
    void ShowMessage(std::string_view entry);
    std::uint32_t subscription_ = 0;
};
