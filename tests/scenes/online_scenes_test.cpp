// The online services in the real menus: the main menu's cold start asks the remote
// configuration before the core is up, and a later visit, with the network time in, signs in
// first; the FREE OFFERS and LEADERBOARD buttons open their panels.
#include <gtest/gtest.h>

#include "campaign/online/free_offers.h"
#include "campaign/online/game_update.h"
#include "campaign/online/leaderboard.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "services/platform/analytics.h"
#include "services/platform/local_remote_config.h"
#include "services/platform/online_leaderboard.h"
#include "services/platform/services_core.h"
#include "services/time/time_api.h"
#include "tests/fixtures/headless.h"

namespace {

class OnlineScenesTest : public testing_support::HeadlessTest {
protected:
    // The local services are installed before any scene is loaded, because the main menu turns to
    // them as soon as it starts. A test therefore only has to load the menu.
    void SetUp() override {
        HeadlessTest::SetUp();
        core = &platform::install_local_services_core();
        rc = &platform::LocalRemoteConfig::install();
        // The scripted 9.9 works together with the local version 1.0 set below: the server offers
        // a newer game, so the update panel has to show once the values are read.
        rc->script_document({{"newGameVersion", "9.9"}, {"promo_code", "SPRING"},
                             {"promo_reward_amount", 5}, {"isDiamondPromo", true}});
        eng::Settings::instance().set_for_test("version_text", "1.0");
        platform::install_local_analytics();
        platform::LocalOnlineLeaderboard::install();
    }
    template <class C>
    C* find() {
        // Inactive objects are included, so components on closed panels are found as well.
        return world().find_object_of_type<C>(true);
    }
    eng::GameObject* object(std::string_view name) { return world().find(name, true); }

    // Both point at services that the install calls hand out by reference. The fixture borrows
    // them and never deletes them.
    platform::LocalServicesCore* core = nullptr;
    platform::LocalRemoteConfig* rc = nullptr;
};

TEST_F(OnlineScenesTest, AColdStartCountsNoServerValueAndALaterVisitDoes) {
    ASSERT_TRUE(load_scene(ids::scene::kMenu));
    step(5);
    // The network time came in after GameUpdate began: no sign-in, so no server values, while
    // the analytics start brought the core up.
    ASSERT_TRUE(TimeAPI::Instance && TimeAPI::Instance->IsTimeLodaed);
    // The whole list is compared, so any further call to the core, a sign-in included, would fail
    // the test.
    EXPECT_EQ(core->calls(), std::vector<std::string>{"initialize"});
    EXPECT_FALSE(core->is_signed_in());
    EXPECT_TRUE(platform::analytics().is_collecting());
    // The panel stays shut although 9.9 is scripted, which shows that the values were not used on
    // this visit.
    EXPECT_FALSE(object("GameUpdatePanel")->active_self());
    EXPECT_FALSE(find<FreeOffers>()->promo_code.has_value());

    // The same scene is loaded again within the same run, so the network time is already there
    // when the menu starts. That alone changes the outcome.
    ASSERT_TRUE(load_scene(ids::scene::kMenu));
    step(6);
    EXPECT_TRUE(core->is_signed_in());
    EXPECT_TRUE(object("GameUpdatePanel")->active_self());
    EXPECT_EQ(find<FreeOffers>()->promo_code, "SPRING");
}

TEST_F(OnlineScenesTest, TheButtonsOpenTheirPanels) {
    ASSERT_TRUE(load_scene(ids::scene::kMenu));
    step();
    EXPECT_FALSE(object("FreeOffersPanel")->active_self());
    ASSERT_TRUE(click_button("FreeOffersButton"));
    step();
    EXPECT_TRUE(object("FreeOffersPanel")->active_self());
    ASSERT_TRUE(click_button("CloseFreeOffersButton"));
    step();
    EXPECT_FALSE(object("FreeOffersPanel")->active_self());

    ASSERT_TRUE(load_scene(ids::scene::kLevels));
    step();
    EXPECT_FALSE(object("LeaderboardPanel")->active_self());
    ASSERT_TRUE(click_button("LeaderboardButton"));
    step(2);
    EXPECT_TRUE(object("LeaderboardPanel")->active_self());
    Leaderboard* board = find<Leaderboard>();
    ASSERT_NE(board, nullptr);
    // Thirty name rows and five tabs have to be wired to the board.
    EXPECT_EQ(board->nameText.size(), 30u);
    EXPECT_EQ(board->Leaderboardbuttons.size(), 5u);
    // The tutorial comes up with the board, so it is dismissed before a tab is clicked.
    EXPECT_TRUE(object("ProfileTutorialPanel")->active_self());
    ASSERT_TRUE(click_button("DismissButton"));
    step();
    EXPECT_FALSE(object("ProfileTutorialPanel")->active_self());
    ASSERT_TRUE(click_button("Tab4"));
    step();
    // The chosen tab is judged by the key the board would ask for, so the test needs no ranking
    // data.
    EXPECT_EQ(board->selected_key(), platform::public_key(platform::PublicBoard::Aircrafts));
}

}  // namespace
