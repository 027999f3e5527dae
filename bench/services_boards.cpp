// The boards at scale, through the game-services server on 127.0.0.1 (the core in-process behind
// the server's HTTP side): 100,000 entries on a public board and 100,000 players on the weekly
// Rage XP board. Each request's median and p99: the public top 30, the public window around an
// install in the middle, the weekly top 30, and the weekly top 30 with the own row of a player in
// the middle. Goal: under 1 ms each at p99. Then the menu's frame logic with a board request in
// flight through the game's client against none: the request must cost the frame nothing.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_stats.h"
#include "bench/served_core.h"
#include "engine/audio/audio.h"
#include "engine/base/datetime.h"
#include "engine/base/json.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "scenes/scene_list.h"
#include "server/http_server.h"
#include "services/backend/public_leaderboard.h"
#include "services/backend/service.h"
#include "services/platform/online_leaderboard.h"
#include "services/platform/service_queue.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 100000;
constexpr const char* kWeeklyBoard = "board.rage_xp";
const std::string kPublicKey(backend::kDefaultPublicKeys[0]);
constexpr const char* kMiddleInstall = "bench-middle";

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The core on a file in a temporary folder with both boards filled, served on a free port.
class FilledServer {
public:
    FilledServer() : dir_("ad-bench-boards"), core_(dir_.path() / "services.db") { fill(); }
    int port() const { return core_.port(); }
    bool ready() const { return ready_; }
    const std::string& token() const { return token_; }

private:
    // The other players straight into the file (a second connection, as another instance would
    // write); the player in the middle through the server.
    void fill() {
        httplib::Client client("127.0.0.1", core_.port());
        const auto anon = client.Post("/v1/accounts/anonymous", "{}", "application/json");
        eng::Json account;
        if (!anon || anon->status != 200 || !eng::parse_json(anon->body, account)) return;
        token_ = eng::read_string(account, "token", "");
        const httplib::Headers auth{{"Authorization", "Bearer " + token_}};

        sqlite3* db = nullptr;
        if (sqlite3_open((dir_.path() / "services.db").c_str(), &db) != SQLITE_OK) return;
        sqlite3_busy_timeout(db, 5000);
        const std::int64_t now = eng::DateTime::now_utc().unix_ms();
        const std::int64_t week = eng::DateTime(now).start_of_week_monday().unix_ms();
        exec(db, "BEGIN");
        sqlite3_stmt* account_row = nullptr;
        sqlite3_stmt* score_row = nullptr;
        sqlite3_stmt* public_row = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO accounts(player_id, display_name, created_ms) VALUES(?1, ?2, ?3)",
                           -1, &account_row, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO scores(board, player_id, best, best_ms, week_start_ms, "
                           "week_best, week_best_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?3, ?4)",
                           -1, &score_row, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO public_leaderboard_entries(board, install, name, score, "
                           "reached) VALUES(?1, ?2, ?3, ?4, ?5)",
                           -1, &public_row, nullptr);
        for (int k = 0; k < kEntries; ++k) {
            char id[33];
            std::snprintf(id, sizeof id, "%032x", k);
            const std::string name = "Pilot " + std::to_string(k);
            const std::int64_t score = 1 + (std::int64_t(k) * 7919) % 1000003;  // spread, some ties
            sqlite3_bind_text(account_row, 1, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(account_row, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(account_row, 3, now);
            sqlite3_step(account_row);
            sqlite3_reset(account_row);
            sqlite3_bind_text(score_row, 1, kWeeklyBoard, -1, SQLITE_STATIC);
            sqlite3_bind_text(score_row, 2, id, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(score_row, 3, score);
            sqlite3_bind_int64(score_row, 4, now - k);
            sqlite3_bind_int64(score_row, 5, week);
            sqlite3_step(score_row);
            sqlite3_reset(score_row);
            const std::string install = "bench-" + std::to_string(k);
            sqlite3_bind_text(public_row, 1, kPublicKey.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(public_row, 2, install.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(public_row, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(public_row, 4, score);
            sqlite3_bind_int64(public_row, 5, k + 1);
            sqlite3_step(public_row);
            sqlite3_reset(public_row);
        }
        sqlite3_finalize(account_row);
        sqlite3_finalize(score_row);
        sqlite3_finalize(public_row);
        exec(db, "COMMIT");
        sqlite3_close(db);

        const std::string middle = std::to_string(1000003 / 2);
        const auto posted = client.Post("/v1/boards/" + std::string(kWeeklyBoard) + "/scores", auth,
                                        "{\"score\":" + middle + "}", "application/json");
        const auto uploaded = client.Post(
            "/v1/leaderboards/" + kPublicKey,
            "{\"name\":\"Middle\",\"score\":" + middle + ",\"install\":\"" + kMiddleInstall + "\"}",
            "application/json");
        ready_ = posted && posted->status == 200 && uploaded && uploaded->status == 200;
    }

    bench::TempFolder dir_;  // first made, last gone
    bench::ServedCore core_;
    std::string token_;
    bool ready_ = false;
};

FilledServer& filled_server() {
    static FilledServer server;
    return server;
}

// One GET, timed per request, over a kept-alive connection.
void run_request(benchmark::State& state, const std::string& path, bool with_token) {
    FilledServer& server = filled_server();
    if (!server.ready()) {
        state.SkipWithError("the boards were not filled");
        return;
    }
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    httplib::Headers headers;
    if (with_token) headers.emplace("Authorization", "Bearer " + server.token());
    // The first request after the fill builds the board's rank order.
    if (auto warm = client.Get(path, headers); !warm || warm->status != 200) {
        state.SkipWithError("the request failed");
        return;
    }
    std::vector<double> request_ms;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto r = client.Get(path, headers);
        const double ms = ms_since(t0);
        if (!r || r->status != 200) {
            state.SkipWithError("a request failed");
            return;
        }
        bytes = r->body.size();
        state.SetIterationTime(ms / 1000.0);
        request_ms.push_back(ms);
    }
    state.counters["answer_bytes"] = double(bytes);
    bench::report_frames(state, request_ms);
}

void BM_PublicTop30(benchmark::State& state) {
    run_request(state, "/v1/leaderboards/" + kPublicKey + "?max=30", false);
}
BENCHMARK(BM_PublicTop30)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_PublicWindowAroundTheMiddle(benchmark::State& state) {
    run_request(state, "/v1/leaderboards/" + kPublicKey + "?around=" + kMiddleInstall, false);
}
BENCHMARK(BM_PublicWindowAroundTheMiddle)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_WeeklyTop30(benchmark::State& state) {
    run_request(state, "/v1/boards/" + std::string(kWeeklyBoard) + "/scores?span=weekly&max=30", false);
}
BENCHMARK(BM_WeeklyTop30)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_WeeklyTop30WithThePlayerInTheMiddle(benchmark::State& state) {
    run_request(state, "/v1/boards/" + std::string(kWeeklyBoard) + "/scores?span=weekly&max=30", true);
}
BENCHMARK(BM_WeeklyTop30WithThePlayerInTheMiddle)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// The menu's frames for ten seconds, with the game's leaderboard client keeping a request for the
// public board always in flight (state.range(0) == 1) or idle; the client speaks to the server the
// settings name, as the game does with "services.game_services_url".
void BM_MenuFrameWithABoardRequest(benchmark::State& state) {
    FilledServer& server = filled_server();
    if (!server.ready()) {
        state.SkipWithError("the boards were not filled");
        return;
    }
    const bool in_flight = state.range(0) == 1;
    auto dir = fs::temp_directory_path() / ("ad-bench-boards-frame-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::paths::set_data_dir(dir);
    eng::Settings::instance().set_for_test("services.game_services_url",
                                           eng::Json("http://127.0.0.1:" + std::to_string(server.port())));
    eng::audio::AudioSystem::instance().init_silent();
    std::vector<double> frame_ms;
    int answers = 0;
    for (auto _ : state) {
        eng::prefs().open(dir);
        eng::seed_all(1);
        {
            eng::World world;
            scenes::register_all(world);
            platform::ServiceQueue::attach(world);
            world.load_scene_now(0);
            for (int i = 0; i < 60; ++i) world.step_frame(1.0f / 60.0f);
            auto client = std::make_unique<platform::LocalOnlineLeaderboard>();
            bool waiting = false;
            for (int i = 0; i < 60 * 10; ++i) {
                if (in_flight && !waiting) {
                    waiting = true;
                    client->get_entries(kPublicKey, [&](bool ok, const auto&) {
                        waiting = false;
                        answers += ok;
                    });
                }
                const auto t0 = Clock::now();
                world.step_frame(1.0f / 60.0f);
                frame_ms.push_back(ms_since(t0));
            }
            client.reset();
        }
        eng::prefs().close();
    }
    eng::Settings::instance().clear_for_test();
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.counters["answers"] = answers;
    bench::report_frames(state, frame_ms);
}
BENCHMARK(BM_MenuFrameWithABoardRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
