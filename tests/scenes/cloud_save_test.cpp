// The cloud save's whole route against the real services server on 127.0.0.1: one install signs
// in by name through the statistics panel, upgrades a weapon, wins a battle and its results
// screen saves; a second install (its own data folder, a fresh profile) signs in to the same
// account and loads the same wallet, XP and weapons. Hostile saves put on the account through the
// server's HTTP API change nothing, and a server killed in the middle of a save loses nothing on
// either side.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "battle/director/gm.h"
#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/statistics/statistics.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "harness/autoplay.h"
#include "services/ads/local_ad_network.h"
#include "services/backend/service.h"
#include "services/game_services/gpgs_manager.h"
#include "services/platform/game_services_client.h"
#include "services/platform/local_remote_config.h"
#include "services/platform/service_queue.h"
#include "services/platform/services_core.h"
#include "services/platform/ui/platform_screens.h"
#include "services/snapshot/player_data.h"
#include "tests/fixtures/headless.h"
#include "tests/fixtures/service_server.h"

namespace {

namespace scene = ids::scene;
namespace names = platform::screen_names;
using Clock = std::chrono::steady_clock;
using platform::GameServicesClient;

constexpr const char* kName = "Sky Warden";
constexpr const char* kPassword = "tr1pwire";

// The HTTP transport with a hook that sees every request just before it goes out.
class WatchedTransport : public platform::ServiceTransport {
public:
    WatchedTransport(std::unique_ptr<platform::ServiceTransport> inner,
                     std::function<void(const backend::Request&)> before_send)
        : inner_(std::move(inner)), before_send_(std::move(before_send)) {}
    void send(backend::Request request, Done done) override {
        if (before_send_) before_send_(request);
        inner_->send(std::move(request), std::move(done));
    }
    std::size_t in_flight() const override { return inner_->in_flight(); }

private:
    std::unique_ptr<platform::ServiceTransport> inner_;
    std::function<void(const backend::Request&)> before_send_;
};

class CloudSave : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        platform::install_game_services(nullptr);  // its transfers go before the folders
        eng::Settings::instance().clear_for_test();
        HeadlessTest::TearDown();
    }

    // A launch of the game on this data folder, as a new process: launch values, the folder's
    // settings (the client pointed at the server), a fresh client, scene 0.
    void launch(const std::filesystem::path& folder,
                std::unique_ptr<platform::ServiceTransport> transport = nullptr) {
        platform::install_game_services(nullptr);
        eng::StaticReset::reset_all();
        restart();
        eng::prefs().close();
        eng::paths::set_data_dir(folder);
        std::ofstream(folder / "settings.json", std::ios::trunc)
            << R"({"services": {"game_services_url": ")" << server_.url() << R"("}})";
        eng::Settings::instance().load();
        ASSERT_EQ(eng::Settings::instance().get_string("services.game_services_url"), server_.url());
        eng::prefs().open(folder);
        platform::ServiceQueue::instance().clear();
        platform::LocalAdNetwork::install();
        platform::LocalRemoteConfig::install();
        platform::install_local_services_core();
        client_ = transport ? &GameServicesClient::install(std::move(transport))
                            : &GameServicesClient::install();
        ASSERT_TRUE(load_scene(scene::kMenu));
        step();
        ASSERT_TRUE(wait_for([&] { return client_->in_flight() == 0 && manager(); }));
        step();
    }

    // Frames until pred holds, each giving the server's answers a moment; at most 20 s of wall
    // time.
    template <class Pred>
    bool wait_for(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + limit;
        while (!pred()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        return true;
    }

    GPGSManager* manager() { return GPGSManager::find().get(); }

    // Clicks a button and waits for the load it schedules.
    void go(const char* button, int scene_index) {
        ASSERT_TRUE(click_button(button)) << button << " not shown in scene "
                                          << world().active_scene_name();
        ASSERT_TRUE(step_until([&] { return world().active_scene_index() == scene_index; }, 60))
            << button << " did not lead to scene " << scene_index;
        step();
    }

    bool shown(std::string_view name) {
        eng::GameObject* obj = world().find(name, true);
        return obj && obj->active_in_hierarchy();
    }
    std::string text_of(std::string_view name) {
        eng::GameObject* obj = world().find(name, true);
        eng::Text* t = obj ? obj->get_component<eng::Text>() : nullptr;
        return t ? t->text() : std::string("<no " + std::string(name) + ">");
    }
    std::string message() { return text_of("SavedLoadedText"); }

    // On the nation select: the statistics panel opened by its button (after its delay).
    void open_statistics() {
        ASSERT_EQ(world().active_scene_index(), scene::kLevels);
        ASSERT_TRUE(click_button("StatisticsButton"));
        ASSERT_TRUE(wait_for([&] { return shown("StatisticsPanel"); }, std::chrono::seconds(5)));
    }

    void close_statistics() {
        ASSERT_TRUE(click_button("CloseButton"));
        ASSERT_TRUE(wait_for([&] { return !shown("StatisticsPanel"); }, std::chrono::seconds(5)));
    }

    void type_into(std::string_view field, std::string_view text) {
        eng::GameObject* f = world().find(field);
        ASSERT_NE(f, nullptr) << field;
        eng::Rect r = f->get_component<eng::UiRect>()->screen_rect();
        tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        step();
        ASSERT_TRUE(f->get_component<eng::InputField>()->is_focused()) << field;
        world().input().queue_text(text);
        step();
    }

    // The statistics panel's SIGN IN, then the sign-in panel filled in and sent, as a player does.
    void sign_in_by_name() {
        open_statistics();
        ASSERT_TRUE(click_button("SignInButton"));
        ASSERT_TRUE(wait_for([&] { return client_->sign_in_panel() != nullptr; },
                             std::chrono::seconds(5)))
            << "SIGN IN opened no sign-in panel";
        type_into(names::kAccountName, kName);
        type_into(names::kPassword, kPassword);
        ASSERT_TRUE(click_button(names::kSignIn));
        ASSERT_TRUE(wait_for([&] { return client_->sign_in_panel() == nullptr; }));
        step();
        EXPECT_EQ(client_->user_name(), kName);
        EXPECT_FALSE(manager()->signIn_Btn_Active);
    }

    // A statistics panel button, and the manager's answer on the panel.
    void press_and_wait(const char* button, std::string_view until_not) {
        ASSERT_TRUE(shown("StatisticsPanel"));
        ASSERT_TRUE(click_button(button)) << button;
        ASSERT_TRUE(wait_for([&] {
            return !manager()->isSaving && !manager()->isLoading && client_->in_flight() == 0 &&
                   shown("SavedLoadedPanel") && message() != until_not;
        })) << button << " got no answer; the panel says " << message();
        step();
    }

    // --- the server's HTTP API, as anyone holding the account's token reaches it ---

    std::string token() const {
        eng::Json j;
        if (!eng::read_json_file(GameServicesClient::account_file(), j)) return {};
        return eng::read_string(j, "token", "");
    }
    httplib::Headers auth() const { return {{"Authorization", "Bearer " + token()}}; }
    httplib::Client api() const {
        httplib::Client c(server_.host(), server_.port());
        c.set_read_timeout(10, 0);
        return c;
    }
    // The account's cloud save text; "" when it has none or the server did not answer.
    std::string cloud_text() const {
        auto res = api().Get("/v1/saves/MySaveFile", auth());
        eng::Json j;
        if (!res || res->status != 200 || !eng::parse_json(res->body, j))
            return {};
        return eng::read_string(j, "data", "");
    }
    // Puts this text in the account's cloud save; the server's status (0: no answer).
    int put_cloud_text(const std::string& text) const {
        const eng::Json body = {{"description", "My Save File Description"}, {"data", text}};
        auto res = api().Put("/v1/saves/MySaveFile", auth(), body.dump(), "application/json");
        return res ? res->status : 0;
    }

    // A's progress before this install: cash from earlier battles.
    static constexpr std::int64_t kEarlierCash = 60000;

    // Install A: from scene 0 it signs in by name, upgrades the Flak 88 on the weapons screen and
    // wins level 1 of the USA; the results screen's save lands. Returns the snapshot saved.
    std::string play_on_a() {
        std::string saved;
        [&] {
            // The profile the earlier battles left (the tutorials seen, the cash earned).
            mark_tutorials_shown();
            profile::set(keys::MyCash, eng::Money(kEarlierCash));
            launch(data_dir());
            go("PlayButton", scene::kLevels);
            sign_in_by_name();
            player_ = client_->user_id();
            close_statistics();

            go("ArsenalButton", scene::kArsenal);
            ASSERT_TRUE(click_button("BuyButton"));
            step();
            ASSERT_EQ(profile::get(keys::weapon_upgrade_level("Flak88Gun")), 1);
            go("BackButton", scene::kLevels);

            go("USAButton", scene::kUsaLevels);
            go("Level1", scene::kUsa);
            AutoPlayer::join(world());
            ASSERT_TRUE(step_until(
                [&] { return world().active_scene_index() == scene::kMissionStats; }, 60 * 400));
            ASSERT_EQ(GM::mission_end_state, 1) << "the battle was won";
            ASSERT_TRUE(wait_for([&] {
                return count(GameServicesClient::CallKind::Commit) > 0 && !manager()->isSaving &&
                       client_->in_flight() == 0;
            }));
            step();
            ASSERT_EQ(count(GameServicesClient::CallKind::Commit), 1) << "the results screen saved";
            saved = PlayerData().to_json();
            EXPECT_EQ(cloud_text(), saved) << "the cloud holds the profile as the results left it";
            EXPECT_GT(profile::get(keys::MyCash).value(), kEarlierCash - 50000) << "the battle paid";
        }();
        return saved;
    }

    // Install B: a fresh profile in its own folder, signed in to the same account by name; on
    // the nation select with the statistics panel open.
    void sign_in_on_b() {
        launch(folder_b_.path());
        go("PlayButton", scene::kLevels);
        sign_in_by_name();
        EXPECT_EQ(client_->user_id(), player_) << "the same account as install A";
    }

    int count(GameServicesClient::CallKind kind) const {
        int n = 0;
        for (const auto& c : client_->calls()) n += c.kind == kind;
        return n;
    }

    testing_support::ServiceServer server_;
    testing_support::TempDir folder_b_;
    GameServicesClient* client_ = nullptr;
    std::string player_;
};

TEST_F(CloudSave, SecondInstallSignedInToTheAccountLoadsTheSameProgress) {
    ASSERT_TRUE(server_.running());
    const std::string saved = play_on_a();
    ASSERT_FALSE(HasFatalFailure());
    const std::int64_t cash_a = profile::get(keys::MyCash).value();
    const int level_a = profile::get(keys::PlayerLevel);
    const float xp_a = profile::get(keys::CurrentExperience);
    go("ContinueButton", scene::kLevels);
    step(2);
    const std::string cash_text_a = text_of("CashText");
    go("ArsenalButton", scene::kArsenal);
    const std::string upgrade_cost_a = text_of("CostText");
    // The menu books what the XP won (a level-up and its reward) on A as it will on B.
    go("BackButton", scene::kLevels);
    go("BackButton", scene::kMenu);
    step(2);
    const std::string after_menu_a = PlayerData().to_json();
    const int level_after_menu_a = ExperienceBar::playerlevel;

    sign_in_on_b();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(PlayerData().to_json(), saved) << "B starts from a fresh profile";
    press_and_wait("LoadButton", "Loading");
    EXPECT_EQ(message(), "Loaded successfully");
    step(2);

    EXPECT_EQ(PlayerData().to_json(), saved) << "every field of the snapshot";
    EXPECT_EQ(profile::get(keys::MyCash).value(), cash_a);
    EXPECT_EQ(Gmaster::cash.value(), cash_a);
    EXPECT_EQ(text_of("CashText"), cash_text_a) << "the wallet on the nation select";
    EXPECT_EQ(ExperienceBar::playerlevel, level_a);
    EXPECT_FLOAT_EQ(ExperienceBar::currentExperience, xp_a);
    EXPECT_EQ(profile::get(keys::weapon_upgrade_level("Flak88Gun")), 1);
    close_statistics();
    go("ArsenalButton", scene::kArsenal);
    EXPECT_EQ(text_of("CostText"), upgrade_cost_a) << "the Flak 88's next upgrade, as on A";
    go("BackButton", scene::kLevels);
    go("BackButton", scene::kMenu);
    step(2);
    EXPECT_EQ(ExperienceBar::playerlevel, level_after_menu_a);
    EXPECT_EQ(PlayerData().to_json(), after_menu_a) << "the menu takes the loaded profile as A's";
}

TEST_F(CloudSave, HostileCloudSavesChangeNothingWhenLoaded) {
    ASSERT_TRUE(server_.running());
    const std::string saved = play_on_a();
    ASSERT_FALSE(HasFatalFailure());
    sign_in_on_b();
    ASSERT_FALSE(HasFatalFailure());
    press_and_wait("LoadButton", "Loading");
    ASSERT_EQ(PlayerData().to_json(), saved);
    const std::int64_t cash = Gmaster::cash.value();
    const int diamonds = Gmaster::diamond;

    // Over the server's bound: refused, and the cloud keeps the last save.
    EXPECT_EQ(put_cloud_text(std::string(5 << 20, 'x')), 413);
    EXPECT_EQ(cloud_text(), saved);

    // The largest text the server takes: a snapshot padded until the request's body (the text
    // escaped as a JSON string) is at the bound.
    const std::size_t envelope =
        eng::Json({{"description", "My Save File Description"}, {"data", ""}}).dump().size();
    auto padded = [&](std::size_t extra) {
        std::string text = R"({"diamond_saveable":900,"pad":""})";
        const std::size_t body = envelope + eng::Json(text).dump().size() - 2;
        text.insert(text.size() - 2, backend::kMaxBodyBytes - body + extra, 'x');
        return text;
    };
    EXPECT_EQ(put_cloud_text(padded(1)), 413) << "one byte past the bound";
    EXPECT_EQ(cloud_text(), saved);

    const std::string hostile[] = {
        R"({"diamond_saveable":1e30,"cash_saveable":"999999"})",
        R"({"diamond_saveable":"900","playerlevel_saveable":true,"cash_saveable":77})",
        R"({"currentExperience_saveable":"lots","isPatriot_Bought_saveable":1})",
        R"({"cash_saveable":"-5000000","diamond_saveable":-1})",
        R"({"diamond_saveable":900,)",
        "not a snapshot at all",
        padded(0),
    };
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text.substr(0, 80));
        ASSERT_EQ(put_cloud_text(text), 200) << "the server takes it as text";
        ASSERT_EQ(cloud_text().size(), text.size());
        press_and_wait("LoadButton", "Loading");
        EXPECT_EQ(message(), "Load unsuccessful");
        EXPECT_EQ(PlayerData().to_json(), saved);
        EXPECT_EQ(Gmaster::cash.value(), cash);
        EXPECT_EQ(Gmaster::diamond, diamonds);
        EXPECT_FALSE(manager()->isLoading);
    }
}

TEST_F(CloudSave, ServerKilledInTheMiddleOfASaveLosesNothing) {
    ASSERT_TRUE(server_.running());
    const std::string saved = play_on_a();
    ASSERT_FALSE(HasFatalFailure());
    sign_in_on_b();
    ASSERT_FALSE(HasFatalFailure());
    press_and_wait("LoadButton", "Loading");
    ASSERT_EQ(PlayerData().to_json(), saved);
    close_statistics();
    go("BackButton", scene::kMenu);

    // The same install again, its transport watched: the save's commit finds the server killed
    // (the open has been answered, the new snapshot is on its way).
    bool killed = false;
    launch(folder_b_.path(),
           std::make_unique<WatchedTransport>(
               platform::make_http_transport(server_.url(), 2000),
               [&](const backend::Request& r) {
                   if (r.method == "PUT" && r.path.starts_with("/v1/saves/") && !killed) {
                       killed = true;
                       server_.kill();
                   }
               }));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(manager()->signIn_Btn_Active);
    EXPECT_FALSE(client_->is_anonymous()) << "the account file remembers the sign-in by name";
    go("PlayButton", scene::kLevels);
    open_statistics();
    // Progress made on this device since the load: it is what the save carries.
    profile::set(keys::Diamond, profile::get(keys::Diamond) + 25);
    step();
    const std::string local = PlayerData().to_json();
    ASSERT_NE(local, saved);

    eng::log::Capture log;
    press_and_wait("SaveButton", "Saving");
    EXPECT_TRUE(killed);
    EXPECT_FALSE(server_.running());
    EXPECT_EQ(message(), "Save unsuccessful");
    EXPECT_FALSE(log.contains("Saved successfully"));
    EXPECT_EQ(PlayerData().to_json(), local) << "the local profile keeps its values";
    EXPECT_EQ(eng::prefs().get_int(keys::Diamond.text, 0), profile::get(keys::Diamond));

    // Back on the same database: the previous cloud save whole, and a new save lands.
    ASSERT_TRUE(server_.restart());
    if (server_.url() != eng::Settings::instance().get_string("services.game_services_url")) {
        launch(folder_b_.path());  // the server came back elsewhere: the game is started anew
        go("PlayButton", scene::kLevels);
        open_statistics();
    }
    EXPECT_EQ(cloud_text(), saved);
    press_and_wait("SaveButton", "Saving");
    EXPECT_EQ(message(), "Saved successfully");
    EXPECT_EQ(cloud_text(), local);
    EXPECT_EQ(PlayerData().to_json(), local);
}

}  // namespace
