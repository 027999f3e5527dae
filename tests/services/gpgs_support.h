#pragma once
// A headless game on the real game-services client (in-process, on the test's data folder), with
// the manager as the main menu builds it and helpers to read its panels and the client's calls.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "services/game_services/gpgs_manager.h"
#include "services/platform/game_services_client.h"
#include "tests/fixtures/headless.h"

namespace testing_support {

class GpgsTest : public HeadlessTest {
public:  // case tables reach these through the fixture
    using Kind = platform::GameServicesClient::CallKind;

    void SetUp() override {
        HeadlessTest::SetUp();
        client = &platform::GameServicesClient::install();
    }

    GPGSManager* manager() { return GPGSManager::find().get(); }
    platform::GameServicesClient* client = nullptr;

protected:

    // Frames until pred holds; the in-process service answers from its own thread, so each
    // frame also gives that thread a moment (a budget of frames, not of time).
    template <class Pred>
    bool wait_for(Pred pred, int max_frames = 3000) {
        for (int i = 0; i < max_frames; ++i) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        return pred();
    }
    // Waits until the client has answered everything asked so far.
    void settle() {
        ASSERT_TRUE(wait_for([&] { return client->in_flight() == 0; }));
        step();
    }

    // The menu, with its manager's sign-in and first-run load answered.
    GPGSManager& enter_menu() {
        load_scene(ids::scene::kMenu);
        step();
        settle();
        return *manager();
    }

    // Through the menu to the nation select (the manager comes along).
    GPGSManager& enter_levels() {
        enter_menu();
        world().load_scene_now(ids::scene::kLevels);
        step();
        settle();
        return *manager();
    }

    int count(Kind kind) const {
        int n = 0;
        for (const auto& c : client->calls()) n += c.kind == kind;
        return n;
    }

    std::string text_of(std::string_view name) {
        eng::GameObject* obj = world().find(name, true);
        eng::Text* t = obj ? obj->get_component<eng::Text>() : nullptr;
        return t ? t->text() : std::string("<no " + std::string(name) + ">");
    }
    bool shown(std::string_view name) {
        eng::GameObject* obj = world().find(name, true);
        return obj && obj->active_in_hierarchy();
    }

    // Puts this text in the account's cloud save, past the game's own checks.
    void put_cloud_text(const std::string& text) {
        auto& gs = platform::game_services();
        bool done = false;
        gs.open_with_automatic_conflict_resolution(
            "MySaveFile", platform::DataSource::ReadNetworkOnly,
            platform::ConflictResolutionStrategy::UseMostRecentlySaved,
            [&](platform::SavedGameRequestStatus, const platform::SavedGameMetadata& game) {
                gs.commit_update(game, {"test"}, std::vector<std::uint8_t>(text.begin(), text.end()),
                                 [&](platform::SavedGameRequestStatus s, const platform::SavedGameMetadata&) {
                                     EXPECT_EQ(s, platform::SavedGameRequestStatus::Success);
                                     done = true;
                                 });
            });
        ASSERT_TRUE(wait_for([&] { return done; }));
    }

    // The account's cloud save as text ("" when there is none).
    std::string cloud_text() {
        auto& gs = platform::game_services();
        std::string text;
        bool done = false;
        gs.open_with_automatic_conflict_resolution(
            "MySaveFile", platform::DataSource::ReadNetworkOnly,
            platform::ConflictResolutionStrategy::UseMostRecentlySaved,
            [&](platform::SavedGameRequestStatus, const platform::SavedGameMetadata& game) {
                gs.read_binary_data(game, [&](platform::SavedGameRequestStatus,
                                              const std::vector<std::uint8_t>& data) {
                    text.assign(data.begin(), data.end());
                    done = true;
                });
            });
        EXPECT_TRUE(wait_for([&] { return done; }));
        return text;
    }
};

}  // namespace testing_support
