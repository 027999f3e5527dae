// The online leaderboard client: answers from the pump, never inside the call; the install id
// kept in the data folder; names carried as written; the HTTP transport against a real server.
#include "services/platform/online_leaderboard.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/static_reset.h"
#include "services/backend/public_leaderboard.h"
#include "services/platform/service_queue.h"
#include "tests/fixtures/headless.h"

namespace {

using platform::LeaderboardEntry;
using platform::LocalOnlineLeaderboard;
using platform::PublicBoard;
using platform::ServiceQueue;

// Exercises LocalOnlineLeaderboard by starting uploads and fetches and pumping the ServiceQueue
// until their handlers have set local flags. With no URL in the settings the client answers from
// an in-process core; with services.leaderboard_url set, the same calls travel over HTTP to a
// PublicLeaderboard behind an httplib server. The fixture clears settings and statics around each
// test and gives it its own data directory, so no URL or install id carries over. The parser of
// entry lists is tested last, without the fixture.
class OnlineLeaderboardClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::StaticReset::reset_all();
        eng::Settings::instance().clear_for_test();
        eng::paths::set_data_dir(dir_.path());
        ServiceQueue::instance().clear();
    }
    // The HTTP test leaves its server's URL in the settings, and that server is gone by now;
    // clearing keeps later tests off it.
    void TearDown() override {
        eng::Settings::instance().clear_for_test();
        eng::StaticReset::reset_all();
    }
    // Pumps until the handler has run (an HTTP answer takes a few).
    template <class Pred>
    bool pump_until(Pred done) {
        // At most 500 rounds of 2 ms, about one second, after which the predicate's last value is
        // the result.
        for (int i = 0; i < 500 && !done(); ++i) {
            ServiceQueue::instance().pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    testing_support::TempDir dir_;
};

TEST_F(OnlineLeaderboardClientTest, AnswersFromThePumpWithNamesAsWritten) {
    LocalOnlineLeaderboard client;
    const std::string key = platform::public_key(PublicBoard::Bombs);
    // Mixes Cyrillic, quotes, a tag, a backslash and a symbol, so a lost escape or a changed
    // encoding would show in the comparison.
    const std::string name = R"(Дима "<b>" \ ☺)";
    bool uploaded = false, loaded = false;
    std::vector<LeaderboardEntry> got;
    client.upload_entry(key, name, 77, [&](bool ok) { uploaded = ok; });
    // Asked without waiting for the upload; finding one entry with rank 1 below shows that the
    // upload took effect first.
    client.get_entries(key, [&](bool ok, const std::vector<LeaderboardEntry>& e) {
        loaded = ok;
        got = e;
    });
    EXPECT_FALSE(uploaded || loaded);  // never inside the call
    // The core answers from its worker thread, through the pump.
    EXPECT_TRUE(pump_until([&] { return uploaded && loaded; }));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, name);
    EXPECT_EQ(got[0].score, 77);
    EXPECT_EQ(got[0].rank, 1);

    // An unknown board is refused: no entries, not ok.
    bool answered = false, ok = true;
    // ok starts as true and the handler turns it false only if the call failed and brought no
    // entries, so a silent handler cannot pass.
    client.get_entries(std::string(64, '0'), [&](bool o, const auto& e) {
        answered = true;
        ok = o || !e.empty();
    });
    EXPECT_TRUE(pump_until([&] { return answered; }));
    EXPECT_FALSE(ok);
}

TEST_F(OnlineLeaderboardClientTest, TheInstallIdIsKeptAndAGarbledOneReplaced) {
    std::string first;
    {
        // The block ends the first client, so the next one has to find the id outside that object.
        LocalOnlineLeaderboard client;
        first = client.install_id();
    }
    EXPECT_EQ(first.size(), 32u);
    LocalOnlineLeaderboard again;
    EXPECT_EQ(again.install_id(), first);

    { std::ofstream(LocalOnlineLeaderboard::install_id_file()) << "../../etc"; }
    // The stream above was a temporary and closed the file at the end of its statement, so this
    // client reads the complete garbled text.
    LocalOnlineLeaderboard replaced;
    const std::string id = replaced.install_id();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, first);
    // The replacement must also reach the file, or each start would produce another id.
    std::ifstream in(LocalOnlineLeaderboard::install_id_file());
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, id);
}

TEST_F(OnlineLeaderboardClientTest, SpeaksHttpToTheServerTheSettingNames) {
    backend::PublicLeaderboard service(std::filesystem::path(":memory:"), platform::public_keys());
    httplib::Server server;
    // Passes method, path and body to the service and copies its status and body back, so GET and
    // POST share one route function.
    auto route = [&](const httplib::Request& req, httplib::Response& res) {
        auto r = service.handle({req.method, req.path, "", "", req.body});
        res.status = r.status;
        res.set_content(r.body, "application/json");
    };
    server.Get(R"(/v1/leaderboards/.*)", route);
    server.Post(R"(/v1/leaderboards/.*)", route);
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    // Set before the client is built. The URL ends in a slash and the routes begin with one, so
    // the client must join them without doubling it, or no route would match.
    eng::Settings::instance().set_for_test("services.leaderboard_url",
                                           "http://127.0.0.1:" + std::to_string(port) + "/");
    {
        LocalOnlineLeaderboard client;
        const std::string key = platform::public_key(PublicBoard::Level);
        // An optional keeps "not answered yet" apart from "answered false", which the refused
        // upload needs.
        std::optional<bool> uploaded, refused;
        client.upload_entry(key, "Ann", 12, [&](bool ok) { uploaded = ok; });
        client.upload_entry(key, "", 12, [&](bool ok) { refused = ok; });  // 400: an empty name
        ASSERT_TRUE(pump_until([&] { return uploaded && refused; }));
        EXPECT_TRUE(*uploaded);
        EXPECT_FALSE(*refused);

        std::vector<LeaderboardEntry> got;
        bool done = false;
        // done takes the value of ok, so a failed fetch never ends the wait as a success.
        client.get_entries(key, [&](bool ok, const auto& e) {
            done = ok;
            got = e;
        });
        ASSERT_TRUE(pump_until([&] { return done; }));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].name, "Ann");
    }
    // listen_after_bind() returns only once the server is stopped, so the join has to follow.
    server.stop();
    thread.join();
}

// A text that is not JSON, or whose entries are not a list, fails as a whole. Inside a proper list
// a bad entry is skipped alone: a numeric name, a score of 1.5 and a rank of 0 drop out, and only
// A remains.
TEST(LeaderboardEntries, ReadsOnlyWellFormedEntries) {
    std::vector<LeaderboardEntry> out;
    EXPECT_FALSE(platform::parse_leaderboard_entries("not json", out));
    EXPECT_FALSE(platform::parse_leaderboard_entries(R"({"entries": 5})", out));
    ASSERT_TRUE(platform::parse_leaderboard_entries(
        R"({"entries": [{"name":"A","score":3,"rank":1}, {"name":7,"score":1,"rank":2},
                        {"name":"C","score":1.5,"rank":3}, {"name":"D","score":1,"rank":0}]})",
        out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "A");
}

}  // namespace
