#pragma once
// The external links: the game's store page and the makers' six social pages, each address a
// setting ("links.*" in settings.json). The first opening of each, except through UpdateGame,
// pays a reward once per profile: 50,000 cash for the store page, 50 diamonds for a social page.
// The reward is paid and stored before the link opens.
#include <string_view>

#include "engine/core/component.h"
#include "game/profile_keys.h"

class OpenLinks : public eng::Component {
public:
    static constexpr int kStoreReward = 50000;  // cash
    static constexpr int kSocialReward = 50;    // diamonds

    // The settings that hold the seven addresses.
    static constexpr std::string_view kStorePage = "links.store_page";
    static constexpr std::string_view kYoutube = "links.youtube";
    static constexpr std::string_view kTiktok = "links.tiktok";
    static constexpr std::string_view kFacebook = "links.facebook";
    static constexpr std::string_view kInstagram = "links.instagram";
    static constexpr std::string_view kTwitter = "links.twitter";
    static constexpr std::string_view kDiscord = "links.discord";

    void UpdateGame();  // the store page, never paid
    void OpenQuelmarotPlayStore();
    void OpenYoutubePage();
    void OpenTiktokPage();
    void OpenFaceBookPage();
    void OpenInstagramPage();
    void OpenTwitterPage();
    void OpenDiscordServer();

private:
    enum class Reward { None, Cash, Diamonds };
    static void Open(std::string_view link_setting, Reward reward, const keys::IntKey* flag);
};
