#include "services/ads/admanager.h"

#include <climits>
#include <optional>

#include "battle/controls/boosters.h"
#include "battle/results/gm_stats.h"
#include "battle/wallet/gmaster.h"
#include "campaign/store/store_manager.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "services/ads/ad_network.h"

namespace {

using ids::scene::name;
namespace scene = ids::scene;

bool is_scene(const std::string& active, int index) { return active == name(index); }

// The four level screens whose boosters hear of an ad that could not be shown.
bool has_booster_flag(const std::string& active) {
    return is_scene(active, scene::kUsaLevels) || is_scene(active, scene::kRussiaLevels) ||
           is_scene(active, scene::kIsraelLevels) || is_scene(active, scene::kChinaLevels);
}

// The screens whose boosters' ads pay double ammunition or free diamonds.
bool pays_boosters(const std::string& active) {
    return has_booster_flag(active) || is_scene(active, scene::kUkraineLevels) ||
           is_scene(active, scene::kRageMode);
}

const std::string& active_scene() {
    static const std::string none;
    return eng::World::has_current() ? eng::World::current().active_scene_name() : none;
}

}  // namespace

std::string Admanager::Keyword() { return eng::Settings::instance().get_string("ads.keyword"); }

void Admanager::awake() {
    eng::World& w = eng::World::current();
    if (w.find_all_with_tag(ids::tag::kAd).size() > 1) {
        // The menu was entered again: the manager of the first visit carries on.
        w.destroy(game_object());
        return;
    }
    game_object().set_active(true);
    w.dont_destroy_on_load(game_object());
}

void Admanager::start() {
    Instance = this;
    rewarded_AdUnitId = eng::Settings::instance().get_string("ads.rewarded_unit_id");
    platform::AdNetwork& network = platform::ad_network();
    network.set_main_thread_delivery(true);
    network.initialize([] { eng::log::info("ad intialised"); });
    RequestVideoAD();  // without waiting for the initialisation
}

void Admanager::on_destroy() {
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
}

void Admanager::RequestVideoAD() {
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    platform::AdRequest request;
    request.keywords.push_back(Keyword());
    eng::Ref<Admanager> self(this);
    platform::ad_network().load_rewarded(
        rewarded_AdUnitId, request,
        [self](std::shared_ptr<platform::RewardedAd> ad,
               const std::optional<platform::AdError>& error) {
            Admanager* manager = self.get();
            if (!ad || error) {
                eng::log::info("Rewarded failed to load " + (error ? error->text() : std::string()));
                if (ad) ad->destroy();
                return;
            }
            // The manager is gone, or an earlier request already brought the ad it holds (two
            // requests were in flight): the newcomer is not needed.
            if (!manager || manager->rewardedAd) {
                ad->destroy();
                return;
            }
            eng::log::info("Rewarded ad loaded !!");
            manager->rewardedAd = ad;
            manager->RewardedAdEvents(ad);
        });
}

void Admanager::RewardedAdEvents(const std::shared_ptr<platform::RewardedAd>& ad) {
    if (!ad) return;
    eng::Ref<Admanager> self(this);
    ad->on_paid = [](const platform::AdValue& value) {
        eng::log::info("Rewarded ad paid " + std::to_string(value.value) + " " +
                       value.currency_code + ".");
    };
    ad->on_impression_recorded = [] { eng::log::info("Rewarded ad recorded an impression."); };
    ad->on_clicked = [] { eng::log::info("Rewarded ad was clicked."); };
    ad->on_full_screen_content_opened = [] {
        eng::log::info("Rewarded ad full screen content opened.");
    };
    ad->on_full_screen_content_closed = [self] {
        eng::log::info("Rewarded ad full screen content closed.");
        // A new ad after every showing.
        if (Admanager* m = self.get()) m->RequestVideoAD();
    };
    ad->on_full_screen_content_failed = [](const platform::AdError& error) {
        eng::log::error("Rewarded ad failed to open full screen content with error : " +
                        error.text());
        RaiseAdUnavailable();
    };
}

void Admanager::RaiseAdUnavailable() {
    const std::string& active = active_scene();
    if (is_scene(active, scene::kStore)) {
        StoreManager::IsAdunavailable = true;
    } else if (has_booster_flag(active)) {
        boosters::IsAdunavailable = true;
    }
}

void Admanager::Display_Reward_Video(bool pause_game, int diamond_reward) {
    // Kept for the reward handler of this showing.
    _PauseGame = pause_game;
    _DiamondReward = diamond_reward;
    if (!rewardedAd || !rewardedAd->can_show()) {
        RequestVideoAD();
        // The screen that asked shows its notice on this very click.
        RaiseAdUnavailable();
        return;
    }
    eng::Ref<Admanager> self(this);
    rewardedAd->show([self](const platform::AdReward&) {
        if (Admanager* m = self.get()) m->HandleUserEarnedReward();
    });
}

void Admanager::HandleUserEarnedReward() {
    const std::string& active = active_scene();
    // Each test in turn; none excludes a later one.
    if (is_scene(active, scene::kMissionStats)) {
        eng::log::info("rewardBasedVideo x2 cash rewarded handler report");
        const int before = GMstats::cash;
        // Doubled without wrapping round (an int battle cash near its limit stays at the limit).
        GMstats::cash = before > INT_MAX / 2 ? INT_MAX
                        : before < INT_MIN / 2 ? INT_MIN
                                               : before * 2;
        // The screen paid the battle's cash once when it opened; this is the second time.
        Gmaster::cash = Gmaster::cash + eng::Money(before);
        Gmaster::StoreCash();
        GMstats::isDoubleCashAvailable = false;
    }
    if (is_scene(active, scene::kStore)) {
        eng::log::info("rewardBasedVideo 115 diamond rewarded handler report");
        StoreManager::diamond = profile::add_diamonds(kStoreDiamonds);
    }
    if (pays_boosters(active)) {
        if (boosters::double_ammo_btn_clicked) {
            profile::set(keys::AmmoMultiplier, 2);
            profile::set(keys::DoubleAmmoState, boosters::doubleAmmoNotUsed);
            boosters::IsDoubleAmmoReady();
        } else if (boosters::add_free_diamond_btn_clicked) {
            StoreManager::diamond = profile::add_diamonds(kFreeDiamonds);
        }
    }
    if (is_scene(active, scene::kArsenal)) {
        Gmaster::diamond = profile::add_diamonds(_DiamondReward);
    }
    if (boosters::activate_EMP_btn_clicked) {
        boosters::is_EMP_activated = true;
        if (_PauseGame) eng::Time::set_time_scale(0);
    }
}
