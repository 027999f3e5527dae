// The weekly Rage campaign and the online leaderboard, played through the scenes against the real
// air-defence-services on 127.0.0.1. Each install is a data folder whose settings.json names the
// server; a launch starts the game on it as a player would (class-wide state at its launch values,
// the service clients made from the settings). The server's clock is moved so the campaign is open
// (a Wednesday) and then over (the Sunday 08:30 after).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "battle/director/gm.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/online/leaderboard.h"
#include "campaign/power/power_bar.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/localization.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "harness/autoplay.h"
#include "scenes/scene_list.h"
#include "services/ads/local_ad_network.h"
#include "services/platform/game_services.h"
#include "services/platform/http_client.h"
#include "services/platform/service_queue.h"
#include "services/rage/rage_ranking_manager.h"
#include "services/time/time_api.h"
#include "tests/fixtures/headless.h"
#include "tests/fixtures/service_server.h"

extern char** environ;

namespace {

namespace scene = ids::scene;
using Clock = std::chrono::steady_clock;
using testing_support::ServiceServer;
using testing_support::TempDir;

// A Wednesday of an open campaign, and the Sunday 08:30 after its end (UTC).
constexpr std::int64_t kWednesdayNoonMs = 1893585600000;  // 2030-01-02 12:00
constexpr std::int64_t kSundayAfterEndMs = 1893918600000;  // 2030-01-06 08:30

// How long a service may take to answer, in wall time.
constexpr auto kAnswerWithin = std::chrono::seconds(20);

std::int64_t machine_now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// air-defence-services on a database the test keeps, its clock moved so that it reads `at_ms`
// when it starts. The fixture's server comes back with the flags it started with, and takes flags
// only on a database of its own; this one returns on the same database with another clock.
class ClockedServer {
public:
    ClockedServer(std::filesystem::path db, std::int64_t at_ms) {
        const std::int64_t offset = at_ms - machine_now_ms();
        std::vector<std::string> args{ServiceServer::binary().string(),
                                      "--port", "0", "--db", db.string(), "--host", "127.0.0.1",
                                      "--clock-offset-ms", std::to_string(offset)};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_fd_ = fds[0];
        if (pid_ <= 0) return;

        // "listening on 127.0.0.1:PORT"
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{out_fd_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[256];
            const ssize_t n = read(out_fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, std::size_t(n));
        }
        const std::string prefix = "listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
    }
    ~ClockedServer() {
        if (pid_ > 0) {
            // The clean stop, or the hard one when it hangs.
            ::kill(pid_, SIGTERM);
            int status = 0;
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            while (waitpid(pid_, &status, WNOHANG) == 0) {
                if (Clock::now() >= deadline) {
                    ::kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (out_fd_ >= 0) close(out_fd_);
    }
    ClockedServer(const ClockedServer&) = delete;
    ClockedServer& operator=(const ClockedServer&) = delete;

    bool running() const { return pid_ > 0 && port_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int out_fd_ = -1;
    int port_ = 0;
};

// One install of the game: a data folder whose settings.json sends the services to the server.
struct Install {
    TempDir dir;
    void point_at(const std::string& server_url) const {
        eng::Json settings = {{"services", {{"game_services_url", server_url}}}};
        std::ofstream(dir.path() / "settings.json") << settings.dump();
    }
};

class WeeklyCampaign : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("AD_NO_OPEN_URL", "1", 1);
    }
    void TearDown() override {
        shut_down();
        // Nothing of these installs (their server's address, their clients) outlives the test.
        eng::StaticReset::reset_all();
        eng::Settings::instance().load();
    }

    // A fresh start of the game on this install's data folder.
    void launch(const Install& install) {
        shut_down();
        eng::StaticReset::reset_all();
        eng::paths::set_data_dir(install.dir.path());
        eng::Settings::instance().clear_for_test();
        eng::Settings::instance().load();
        // A fresh install starts in the default language, whatever an earlier test picked.
        eng::Localization::instance().set_current("en");
        eng::audio::AudioSystem::instance().set_paused(false);
        eng::audio::AudioSystem::instance().set_master_volume(1.0f);
        eng::audio::AudioSystem::instance().init();
        platform::ServiceQueue::instance().clear();
        platform::LocalAdNetwork::install();
        eng::seed_all(12345);
        eng::prefs().open(install.dir.path());
        world_ = std::make_unique<eng::World>();
        world_->set_screen_size({1280, 720});
        scenes::register_all(*world_);
        platform::ServiceQueue::attach(*world_);
        world_->on_end_of_frame([] {
            if (eng::prefs().dirty()) eng::prefs().flush();
        });
        ASSERT_TRUE(world_->load_scene_now(scene::kMenu));
    }
    // The game closed: its profile written, its connections dropped.
    void shut_down() {
        if (!world_) return;
        world_.reset();
        eng::prefs().close();
        platform::HttpClient::shared().cancel_all();
        eng::audio::AudioSystem::instance().shutdown();
    }

    eng::World& world() { return *world_; }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world_->step_frame(1.0f / 60.0f);
            eng::audio::AudioSystem::instance().update(1.0f / 60.0f);
        }
    }
    // Frames until pred() holds, a little wall time apart so a service has time to answer; false
    // when the wall-time limit passed first.
    template <class Pred>
    bool wait_for(Pred pred, std::chrono::milliseconds limit = kAnswerWithin) {
        const auto deadline = Clock::now() + limit;
        while (!pred()) {
            if (Clock::now() >= deadline) return false;
            step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    // Frames of game time, no waiting on anything.
    void step_seconds(float seconds) { step(int(seconds * 60)); }
    // Frames until pred() holds, at full speed, within a budget of game time.
    template <class Pred>
    bool play_until(Pred pred, float max_seconds) {
        for (int i = 0; i < int(max_seconds * 60); ++i) {
            if (pred()) return true;
            step();
        }
        return pred();
    }

    // Taps the centre of the active button of this name, as a player would.
    bool click(std::string_view name) {
        eng::GameObject* obj = world_->find(name);
        if (!obj || !obj->get_component<eng::Button>()) return false;
        auto* rect = obj->get_component<eng::UiRect>();
        if (!rect) return false;
        const eng::Rect r = rect->screen_rect();
        tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        return true;
    }
    // A press and release at this screen point (pixels, origin top-left), then a frame.
    void tap(eng::Vec2 at) {
        world_->input().queue({eng::PointerEvent::Kind::Down, at, 0});
        world_->input().queue({eng::PointerEvent::Kind::Up, at, 0});
        step();
    }
    // Clicks a button and waits for the scene it loads.
    void go(std::string_view button, int scene_index) {
        ASSERT_TRUE(click(button)) << button << " not shown in " << world().active_scene_name();
        ASSERT_TRUE(wait_for([&] { return world().active_scene_index() == scene_index; }))
            << button << " did not lead to scene " << scene_index;
        step();
    }
    // The menu's network time from the server (the first thing a launch waits for).
    void wait_for_network_time() {
        ASSERT_TRUE(wait_for([] { return TimeAPI::Instance && TimeAPI::Instance->IsTimeLodaed; }))
            << "the network time never came";
    }

    const eng::Text* text(std::string_view name) const {
        const eng::GameObject* o = world_->find(name, true);
        return o ? o->get_component<eng::Text>() : nullptr;
    }
    std::string text_of(std::string_view name) const {
        const eng::Text* t = text(name);
        return t ? t->text() : "<no " + std::string(name) + ">";
    }
    bool shown(std::string_view name) const {
        const eng::GameObject* o = world_->find(name, true);
        return o && o->active_in_hierarchy();
    }

    // A GET to the server through the game's HTTP client, pumped frame by frame.
    std::optional<eng::Json> ask(const std::string& url) {
        bool answered = false;
        platform::HttpResponse answer;
        platform::HttpClient::shared().get(url, [&](const platform::HttpResponse& r) {
            answer = r;
            answered = true;
        });
        if (!wait_for([&] { return answered; }) || !answer.ok) return std::nullopt;
        eng::Json body;
        if (!eng::parse_json(answer.body, body) || !body.is_object()) return std::nullopt;
        return body;
    }
    // This week's score of a player on the server's Rage XP board, or nothing when not on it.
    std::optional<std::int64_t> weekly_rage_xp(const std::string& server_url,
                                               const std::string& player_id) {
        auto board = ask(server_url + "/v1/boards/" +
                         eng::Settings::instance().get_string(
                             "game_services.ids.leaderboard_rage_experience_gained") +
                         "/scores?span=weekly&max=30");
        if (!board) return std::nullopt;
        for (const eng::Json& e : (*board)["entries"])
            if (e.value("player_id", std::string()) == player_id)
                return e.value("score", std::int64_t(0));
        return std::nullopt;
    }

private:
    std::unique_ptr<eng::World> world_;
};

// Open on a Wednesday: the Rage battle's XP goes to the server's weekly board and comes back as
// the top row; after the Sunday 08:00 end a new run pays the rank-1 reward once.
TEST_F(WeeklyCampaign, RageXpReachesTheWeeklyBoardAndTheEndedCampaignPaysItsRankOnce) {
    TempDir server_dir;
    const std::filesystem::path db = server_dir.path() / "services.db";
    Install player;
    std::string player_id, player_name;
    int xp = 0;
    int reward1 = 0;

    {
        ClockedServer server(db, kWednesdayNoonMs);
        ASSERT_TRUE(server.running());
        player.point_at(server.url());
        launch(player);
        wait_for_network_time();
        ASSERT_TRUE(wait_for([] { return platform::game_services().is_authenticated(); }))
            << "the silent sign-in made no account on the server";
        player_id = platform::game_services().user_id();
        player_name = platform::game_services().user_name();

        go("PlayButton", scene::kLevels);
        go("RageModeButton", scene::kRageMode);
        step();
        EXPECT_TRUE(RageRankingManager::hasCampaignStarted) << "a Wednesday is inside the campaign";
        EXPECT_EQ(text_of("TimerTitle"), "Ends In");
        // 2030-01-02 12:00 to Sunday 08:00: 3 days and 20 hours, less the frames since the answer.
        EXPECT_EQ(text_of("TimerText").rfind("3d 19h ", 0), 0u) << text_of("TimerText");
        EXPECT_TRUE(profile::get(keys::IsTimeToRewardSet)) << "the end is recorded";
        reward1 = profile::get(keys::Reward1);
        EXPECT_EQ(reward1, RageRankingManager::RewardsFor(1, ExperienceBar::playerlevel).reward1)
            << "the first campaign's rewards come from the first table";

        // A Rage battle, defended by the test player to its end.
        go("StartButton", scene::kRage);
        AutoPlayer::join(world());
        ASSERT_TRUE(
            play_until([&] { return world().active_scene_index() == scene::kMissionStats; }, 900))
            << "the Rage battle never ended";
        EXPECT_EQ(GM::mission_end_state, 2);
        xp = profile::get(keys::CampaignXp);
        ASSERT_GT(xp, 0) << "the battle earned campaign XP";
        EXPECT_EQ(xp, profile::get(keys::HighestXpGained)) << "one battle: its XP is the best";

        // "levels" reports to the services: the campaign's XP lands on this week's board.
        go("ContinueButton", scene::kLevels);
        std::optional<std::int64_t> posted;
        ASSERT_TRUE(wait_for([&] {
            posted = weekly_rage_xp(server.url(), player_id);
            return posted.has_value();
        })) << "the weekly Rage XP board never held the player";
        EXPECT_EQ(*posted, xp);

        // The next visit shows it as the top row and keeps the rank.
        go("RageModeButton", scene::kRageMode);
        ASSERT_TRUE(wait_for([&] { return text_of("BoardName1") == player_name; }))
            << "row 1 shows " << text_of("BoardName1");
        EXPECT_EQ(text_of("BoardRank1"), "1");
        EXPECT_EQ(text_of("BoardScore1"), eng::format_n0(xp));
        EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), 1);
        shut_down();
    }

    // The server comes back after the end; a new run on the same data folder.
    ClockedServer server(db, kSundayAfterEndMs);
    ASSERT_TRUE(server.running());
    player.point_at(server.url());
    launch(player);
    wait_for_network_time();
    ASSERT_EQ(profile::get(keys::GooglePlayerScoreRank), 1);
    const std::int64_t cash_before = profile::get(keys::MyCash).value();
    const int diamonds_before = profile::get(keys::Diamond);
    const bool pays_diamonds = reward1 < RageRankingManager::kDiamondRewardBelow;

    go("PlayButton", scene::kLevels);
    go("RageModeButton", scene::kRageMode);
    step();
    EXPECT_FALSE(RageRankingManager::hasCampaignStarted) << "Sunday 08:30 is after the end";
    EXPECT_EQ(text_of("TimerTitle"), "Starts In");
    EXPECT_EQ(text_of("TimerText").rfind("23h 29m ", 0), 0u) << text_of("TimerText");
    const char* panel = pays_diamonds ? "DiamondReward" : "CashReward";
    step_seconds(RageRankingManager::kRewardCheckSeconds + 0.5f);
    ASSERT_TRUE(shown(panel)) << "the payout panel came up";
    EXPECT_FALSE(shown(pays_diamonds ? "CashReward" : "DiamondReward"));
    const RageRankingManager* ranking = world().find_object_of_type<RageRankingManager>();
    ASSERT_NE(ranking, nullptr);
    if (pays_diamonds) {
        EXPECT_EQ(profile::get(keys::Diamond), diamonds_before + reward1);
        EXPECT_EQ(profile::get(keys::MyCash).value(), cash_before);
        // Ranks 1 to 3 of a diamond campaign are written as plain digits.
        EXPECT_EQ(ranking->diamond_reward_text->text(), eng::plain_int(reward1));
    } else {
        EXPECT_EQ(profile::get(keys::MyCash).value(), cash_before + reward1);
        EXPECT_EQ(profile::get(keys::Diamond), diamonds_before);
        EXPECT_EQ(ranking->cash_reward_text->text(), eng::format_n0(reward1));
    }
    EXPECT_EQ(profile::get(keys::CampaignXp), 0);
    EXPECT_EQ(profile::get(keys::GooglePlayerScoreRank), RageRankingManager::kUnranked);
    EXPECT_TRUE(profile::get(keys::PlayerHasBeenRewarded));
    EXPECT_FALSE(profile::get(keys::IsTimeToRewardSet));
    EXPECT_EQ(profile::get(keys::RageXP), PowerBar::Rage_maxXP) << "the Rage power is full again";

    // A tap anywhere puts the panel away; leaving and coming back pays nothing more.
    tap({640, 360});
    EXPECT_FALSE(shown(panel));
    const std::int64_t cash_paid = profile::get(keys::MyCash).value();
    const int diamonds_paid = profile::get(keys::Diamond);
    go("BackButton", scene::kLevels);
    go("RageModeButton", scene::kRageMode);
    step_seconds(3 * RageRankingManager::kRewardCheckSeconds);
    EXPECT_FALSE(shown("CashReward") || shown("DiamondReward"));
    EXPECT_EQ(profile::get(keys::MyCash).value(), cash_paid);
    EXPECT_EQ(profile::get(keys::Diamond), diamonds_paid);
    // That visit drew the next campaign's rewards, from the second table.
    EXPECT_EQ(profile::get(keys::Reward1),
              RageRankingManager::RewardsFor(2, ExperienceBar::playerlevel).reward1);
    EXPECT_EQ(profile::get(keys::CampaignRewardSelector), 3);
    // The game closes before the server (an idle connection would hold the server's stop).
    shut_down();
}

// Two installs choose their names on the online leaderboard panel of "levels"; each then sees the
// other's row and its own in red.
TEST_F(WeeklyCampaign, TwoInstallsSeeEachOtherOnTheOnlineLeaderboard) {
    ServiceServer server;
    ASSERT_TRUE(server.running());
    Install alpha, bravo;
    alpha.point_at(server.url());
    bravo.point_at(server.url());

    Leaderboard* board = nullptr;
    auto row_of = [&](std::string_view name) -> int {
        for (std::size_t i = 0; i < board->nameText.size(); ++i)
            if (board->nameText[i]->text() == name) return int(i);
        return -1;
    };
    // From the menu: "levels" and its leaderboard panel, on the level board.
    auto open_board = [&] {
        go("PlayButton", scene::kLevels);
        ASSERT_TRUE(click("LeaderboardButton"));
        step(2);
        board = world().find_object_of_type<Leaderboard>(true);
        ASSERT_NE(board, nullptr);
        if (shown("ProfileTutorialPanel")) {
            ASSERT_TRUE(click("DismissButton"));
        }
    };
    // Waits until the rows hold these names, pressing the level tab now and then as a player
    // would: the board is asked for as the panel opens, before that visit's uploads are in.
    auto wait_for_rows = [&](std::vector<std::string> names) {
        int frames = 0;
        const bool seen = wait_for([&] {
            bool all = true;
            for (const auto& n : names) all = all && row_of(n) >= 0;
            if (all) return true;
            if (++frames % 30 == 0) click("Tab1");
            return false;
        });
        ASSERT_TRUE(seen) << board->playerName << " does not see every name";
    };
    // Types the name in the panel's field and saves it; the next visit uploads under it.
    auto choose_name = [&](const char* name) {
        eng::InputField* field = board->playerNameInputField.get();
        ASSERT_NE(field, nullptr);
        field->set_text(name);
        ASSERT_TRUE(click("SaveNameButton"));
        EXPECT_EQ(text_of("PlayerNameText"), name);
        ASSERT_TRUE(click("CloseLeaderboardButton"));
        step();
        go("BackButton", scene::kMenu);
    };
    // The own row in red, the other's in white; both at level 1.
    auto expect_rows = [&](const std::string& own, const std::string& other) {
        const eng::Color red{1, 0, 0, 1};
        for (const auto& [name, is_own] : {std::pair{own, true}, std::pair{other, false}}) {
            SCOPED_TRACE(name);
            const int i = row_of(name);
            ASSERT_GE(i, 0);
            const std::size_t row = std::size_t(i);
            EXPECT_EQ(board->rankText[row]->color == red, is_own);
            EXPECT_EQ(board->nameText[row]->color == red, is_own);
            EXPECT_EQ(board->scoreText[row]->color == red, is_own);
            EXPECT_EQ(board->scoreText[row]->text(), "1");
        }
    };

    launch(alpha);
    open_board();
    choose_name("Alpha");
    open_board();
    EXPECT_EQ(board->playerName, "Alpha");
    wait_for_rows({"Alpha"});

    launch(bravo);
    open_board();
    EXPECT_EQ(row_of("Bravo"), -1);
    choose_name("Bravo");
    open_board();
    wait_for_rows({"Alpha", "Bravo"});
    expect_rows("Bravo", "Alpha");

    launch(alpha);
    open_board();
    wait_for_rows({"Alpha", "Bravo"});
    expect_rows("Alpha", "Bravo");
    shut_down();
}

}  // namespace
