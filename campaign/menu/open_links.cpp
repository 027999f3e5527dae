#include "campaign/menu/open_links.h"

#include <string>

#include "battle/wallet/gmaster.h"
#include "campaign/navigation/mainmenuplay.h"
#include "campaign/store/store_manager.h"
#include "engine/backends/app.h"
#include "engine/base/settings.h"
#include "game/profile.h"

void OpenLinks::Open(std::string_view link_setting, Reward reward, const keys::IntKey* flag) {
    // Like every button that clicks: without its click sound it does not proceed.
    if (!play_click(mainmenuplay::buttonSound1)) return;
    if (flag && profile::get(*flag) == 0) {
        if (reward == Reward::Cash) {
            // The wallet on this screen may not have read the profile yet: pay on what is stored.
            Gmaster::CashToDecimal();
            Gmaster::cash = Gmaster::cash + eng::Money(kStoreReward);
            Gmaster::StoreCash();
        } else if (reward == Reward::Diamonds) {
            StoreManager::diamond = profile::add_diamonds(kSocialReward);
        }
        profile::set(*flag, 1);
    }
    // Only the build's own addresses open, and the shell lets only web links out.
    eng::open_url(eng::Settings::instance().get_string(link_setting));
}

void OpenLinks::UpdateGame() { Open(kStorePage, Reward::None, nullptr); }
void OpenLinks::OpenQuelmarotPlayStore() {
    Open(kStorePage, Reward::Cash, &keys::IsQuelmarotClicked);
}
void OpenLinks::OpenYoutubePage() { Open(kYoutube, Reward::Diamonds, &keys::IsYoutubeClicked); }
void OpenLinks::OpenTiktokPage() { Open(kTiktok, Reward::Diamonds, &keys::IsTiktokClicked); }
void OpenLinks::OpenFaceBookPage() {
    Open(kFacebook, Reward::Diamonds, &keys::IsFaceBookClicked);
}
void OpenLinks::OpenInstagramPage() {
    Open(kInstagram, Reward::Diamonds, &keys::IsInstagramClicked);
}
void OpenLinks::OpenTwitterPage() { Open(kTwitter, Reward::Diamonds, &keys::IsTwitterClicked); }
void OpenLinks::OpenDiscordServer() {
    Open(kDiscord, Reward::Diamonds, &keys::IsDiscordClicked);
}
