#pragma once
// The store screen ("Store"): shows the cash and the store's diamond counter, exchanges 100
// diamonds for 550,000 cash and offers a rewarded ad that pays diamonds.
//
// The counter `diamond` is the store's own, loaded from "diamond" when the screen starts; every
// writer that changes it (the exchange, the turret purchase, the store's ad reward, the link
// rewards) stores "diamond" at once. Each payment here starts from the wallet as stored, never
// from a copy taken when the screen opened, so a payment made elsewhere meanwhile is not undone.
#include <string>
#include <string_view>

#include "campaign/store/localized_string.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "game/texts.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class StoreManager : public eng::Component {
public:
    static inline int diamond = 0;
    // Raised by the ad manager when a rewarded ad fails to open on this screen; nothing here
    // shows it.
    static inline bool IsAdunavailable = false;
    static inline eng::StaticReset launch_values{diamond, IsAdunavailable};

    static constexpr int kExchangeDiamonds = 100;
    static constexpr int kExchangeCash = 550000;

    static constexpr std::string_view sceneStore_Watch_AD = texts::store::kWatchAd;
    static constexpr std::string_view sceneStore_No_internet = texts::store::kNoInternet;

    // Set in the scene; any may be absent.
    eng::Ref<eng::Text> Gcashtext;
    eng::Ref<eng::Text> diamondText;
    eng::Ref<eng::GameObject> adUnavailable;
    eng::Ref<eng::Text> AD_text_component;

    LocalizedString localized_string_AD{texts::kStore, sceneStore_Watch_AD};

    void start() override;   // loads the wallet and the counter
    void update() override;  // draws them
    void on_enable() override;   // the ad label follows its entry and the language
    void on_disable() override;

    void ConvertDiamondToCash();
    void WatchVideo();
    void AdStatusPanelOff();
    void ChangeADText(std::string_view entry);
    void UpdateADString(const std::string& translatedValue);

    // The wallet as stored, into Gmaster::cash and the counter (what every payment starts from).
    static void ReadStoredWallet();

private:
    // The values last drawn, so a label is only re-formatted when its value or the label changes.
    eng::Ref<eng::Text> shown_cash_label_, shown_diamond_label_;
    long long shown_cash_ = 0;
    int shown_diamond_ = 0;
};
