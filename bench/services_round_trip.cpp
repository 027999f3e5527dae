// A cloud save's round trip to the game-services server on 127.0.0.1: the PUT of a 10 kB saved
// game and the GET that reads it back, through the HTTP stack the server runs (cpp-httplib) and
// the core's SQLite file. Goal: under 5 ms a round trip at the 99th percentile.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_stats.h"
#include "bench/served_core.h"
#include "engine/base/json.h"
#include "server/http_server.h"
#include "services/backend/service.h"

namespace {

namespace fs = std::filesystem;

// The core on a file in a temporary folder, served on a free port for the whole run.
class LocalServer {
public:
    LocalServer() : dir_("ad-bench-services"), core_(dir_.path() / "services.db") {}
    int port() const { return core_.port(); }

private:
    bench::TempFolder dir_;  // first made, last gone
    bench::ServedCore core_;
};

// A profile snapshot's size: about 10 kB of JSON text.
std::string save_body() {
    eng::Json data = eng::Json::object();
    for (int i = 0; data.dump().size() < 10 * 1024; ++i)
        data["weapon_" + std::to_string(i) + "_upgrade_Level"] = i % 4;
    return eng::Json{{"description", "My Save File Description"}, {"data", data.dump()}}.dump();
}

void BM_CloudSaveRoundTrip(benchmark::State& state) {
    LocalServer server;
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const auto anon = client.Post("/v1/accounts/anonymous", "{}", "application/json");
    eng::Json account;
    if (!anon || anon->status != 200 || !eng::parse_json(anon->body, account)) {
        state.SkipWithError("the server did not answer the sign-in");
        return;
    }
    const httplib::Headers auth{{"Authorization", "Bearer " + eng::read_string(account, "token", "")}};
    const std::string body = save_body();

    std::vector<double> round_ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto put = client.Put("/v1/saves/MySaveFile", auth, body, "application/json");
        const auto get = client.Get("/v1/saves/MySaveFile", auth);
        const auto end = std::chrono::steady_clock::now();
        if (!put || put->status != 200 || !get || get->status != 200) {
            state.SkipWithError("a round trip failed");
            return;
        }
        benchmark::DoNotOptimize(get->body.data());
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        round_ms.push_back(seconds * 1000.0);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(body.size()) * 2);
    bench::report_frames(state, round_ms);
}
BENCHMARK(BM_CloudSaveRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
