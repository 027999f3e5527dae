// The two entry points by which screens reach the service managers, with and without a manager.
#include <gtest/gtest.h>

#include "game/ids.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "services/service_entry_points.h"
#include "tests/fixtures/headless.h"

namespace {

class ServiceEntryPointsTest : public testing_support::HeadlessTest {};

TEST_F(ServiceEntryPointsTest, WithoutManagersTheCallsReturnWithoutEffect) {
    // Capturing starts before the calls, so the empty log at the end shows that a missing manager
    // is passed over silently. The third call hands in an empty reference, the second leaves the
    // lookup to the entry point.
    eng::log::Capture log;
    EXPECT_FALSE(entry_points::display_reward_video(true, 40));
    EXPECT_FALSE(entry_points::save_data());
    EXPECT_FALSE(entry_points::save_data(eng::Ref<GPGSManager>()));
    EXPECT_FALSE(GPGSManager::find());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ServiceEntryPointsTest, RewardVideoRequestReachesTheLiveManagerWithItsArguments) {
    auto& obj = world().create("AdManager");
    obj.set_tag(ids::tag::kAd);
    auto* ad = &obj.add_component<Admanager>();
    Admanager::Instance = ad;

    EXPECT_TRUE(entry_points::display_reward_video(true, 45));
    EXPECT_TRUE(ad->_PauseGame);
    EXPECT_EQ(ad->_DiamondReward, 45);
    // The second request reverses both values, so neither field can pass by keeping what the first
    // one wrote.
    EXPECT_TRUE(entry_points::display_reward_video(false, 0));
    EXPECT_FALSE(ad->_PauseGame);
    EXPECT_EQ(ad->_DiamondReward, 0);

    // A manager destroyed since (a scene that dropped it) is absent, not dangling.
    world().destroy(obj);
    // The destroyed object is given one frame before the reference is checked.
    step();
    EXPECT_FALSE(Admanager::Instance);
    EXPECT_FALSE(entry_points::display_reward_video(false, 0));
}

TEST_F(ServiceEntryPointsTest, SaveGoesToTheActiveManagerFoundByTag) {
    auto& hidden = world().create("OldManager");
    hidden.set_tag(ids::tag::kGpgsManager);
    hidden.add_component<GPGSManager>();
    // This object stays in the world, inactive and with the same tag, for the rest of the test, so
    // each later lookup has to pass it over.
    hidden.set_active(false);
    EXPECT_FALSE(GPGSManager::find()) << "only an active object counts";

    auto& obj = world().create("GPGS");
    obj.set_tag(ids::tag::kGpgsManager);
    auto* gpgs = &obj.add_component<GPGSManager>();
    eng::Ref<GPGSManager> kept = GPGSManager::find();
    EXPECT_EQ(kept.get(), gpgs);

    eng::log::Capture log;
    // True means that the request reached a manager, not that anything was saved: both calls
    // return true although nobody is signed in.
    EXPECT_TRUE(entry_points::save_data(kept));
    EXPECT_TRUE(entry_points::save_data());
    // Nobody is signed in yet: the save is refused with the manager's warning, never a crash.
    EXPECT_TRUE(log.contains(eng::log::Level::Warning,
                             "User is not authenticated to Google Play Services"));

    world().destroy(obj);
    step();
    // Both routes must notice the loss: the reference kept from before, and a fresh lookup that
    // now finds only the inactive object.
    EXPECT_FALSE(entry_points::save_data(kept));
    EXPECT_FALSE(entry_points::save_data());
}

TEST_F(ServiceEntryPointsTest, ObjectTaggedWithoutTheManagerIsNoManager) {
    // The tag alone matches here; the lookup must also find the component on the object.
    auto& obj = world().create("Impostor");
    obj.set_tag(ids::tag::kGpgsManager);
    EXPECT_FALSE(GPGSManager::find());
    EXPECT_FALSE(entry_points::save_data());
}

}  // namespace
