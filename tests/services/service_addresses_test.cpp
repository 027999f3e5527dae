// Where the clients go when their own address is empty: the game-services server the settings
// name (its /api/ip and /v1/leaderboards), else the core in-process; and the display name call.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/json.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/static_reset.h"
#include "services/platform/game_services_client.h"
#include "services/platform/online_leaderboard.h"
#include "services/platform/service_queue.h"
#include "services/time/time_source.h"
#include "tests/fixtures/headless.h"
#include "tests/fixtures/service_server.h"

namespace {

using platform::ServiceQueue;
using testing_support::ServiceServer;

// Settings, statics and the service queue are shared by the whole process, so the fixture clears
// them around each test and points the data directory at a folder of its own. Answers arrive by
// callback, so a test makes its call, then turns the queue with pump_until until the callback has
// filled a local variable.
class ServiceAddressesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::StaticReset::reset_all();
        eng::Settings::instance().clear_for_test();
        eng::paths::set_data_dir(dir_.path());
        ServiceQueue::instance().clear();
    }
    void TearDown() override {
        eng::Settings::instance().clear_for_test();
        eng::StaticReset::reset_all();
    }
    static void set(const char* key, const std::string& value) {
        eng::Settings::instance().set_for_test(key, eng::Json(value));
    }
    // Gives up after 2000 rounds of at least 2 ms, so after 4 seconds or more. The sleep leaves
    // real time for a server to answer, and the last done() also counts a callback that ran in the
    // final pump. The callbacks write to locals of the test by reference, so each wait must end
    // before those locals go out of scope.
    template <class Pred>
    static bool pump_until(Pred done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            ServiceQueue::instance().pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    testing_support::TempDir dir_;
};

TEST_F(ServiceAddressesTest, TheTimeAddressFallsBackToTheGameServicesServer) {
    struct Case {
        const char* own;
        const char* server;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", ""},  // in-process
        {"", "http://127.0.0.1:9/", "http://127.0.0.1:9/api/ip"},
        {"http://time.example/api/ip", "http://127.0.0.1:9", "http://time.example/api/ip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        set("services.game_services_url", c.server);
        EXPECT_EQ(timeapi::resolve_time_url(c.own), c.expected);
    }

    // The server's answer by its clock, a day ahead here.
    ServiceServer server(ServiceServer::Flags{{"--clock-offset-ms", "86400000"}});
    ASSERT_TRUE(server.running());
    set("services.game_services_url", server.url());
    std::optional<timeapi::TimeAnswer> got;
    // The own address is empty, so the request can reach the server only through the setting made
    // just above.
    timeapi::time_source("").get("", [&](const timeapi::TimeAnswer& a) { got = a; });
    EXPECT_FALSE(got);  // never inside the call
    ASSERT_TRUE(pump_until([&] { return got.has_value(); }));
    ASSERT_TRUE(got->ok) << got->error;
    eng::Json j;
    ASSERT_TRUE(eng::parse_json(got->body, j));
    const std::string text = eng::read_string(j, "datetime", "");
    // 86400 seconds are the 86400000 ms given to the server. Only the day is compared, the first
    // ten characters of the text, so the moments between the answer and this reading of the clock
    // do not matter.
    const auto f = eng::DateTime::now_local().add_seconds(86400).fields();
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", f.year, f.month, f.day);
    EXPECT_EQ(text.substr(0, 10), day) << text;
}

TEST_F(ServiceAddressesTest, TheBoardsClientAsksTheGameServicesServerAroundItsInstall) {
    ServiceServer server;
    ASSERT_TRUE(server.running());
    set("services.game_services_url", server.url());
    platform::LocalOnlineLeaderboard client;
    const std::string key = platform::public_key(platform::PublicBoard::Nukes);
    // 40 other installs above this one, straight to the server; this install's own through the
    // client.
    int uploaded = 0;
    // This transport goes round the client, so every row can carry an install id of its own, "o0"
    // to "o39".
    auto transport = platform::make_http_transport(server.url());
    for (int k = 0; k < 40; ++k) {
        // Scores run from 1000 down to 961, which fills ranks 1 to 40.
        backend::Request r{"POST", "/v1/leaderboards/" + key, "", "",
                           eng::Json{{"name", "O" + std::to_string(k)}, {"score", 1000 - k},
                                     {"install", "o" + std::to_string(k)}}
                               .dump()};
        bool done = false;
        transport->send(r, [&](const platform::TransportAnswer& a) {
            // Set for a failed answer too, so the wait ends at once and the count of 200 answers
            // shows the failure.
            done = true;
            uploaded += a.status == 200;
        });
        ASSERT_TRUE(pump_until([&] { return done; }));
    }
    ASSERT_EQ(uploaded, 40);
    std::optional<bool> mine;
    // A score of 5 is below all 40 others, which puts this install at rank 41.
    client.upload_entry(key, "Me", 5, [&](bool ok) { mine = ok; });
    ASSERT_TRUE(pump_until([&] { return mine.has_value(); }));
    ASSERT_TRUE(*mine);

    std::vector<platform::LeaderboardEntry> got;
    bool loaded = false;
    client.get_entries(key, [&](bool ok, const auto& e) {
        // A failed answer leaves this false, so the wait below runs out and the test stops there.
        loaded = ok;
        got = e;
    });
    ASSERT_TRUE(pump_until([&] { return loaded; }));
    ASSERT_EQ(got.size(), 21u);  // the 20 above and this install's own
    // With this install at 41, the 20 rows above it begin at 41 - 20 = 21.
    EXPECT_EQ(got.front().rank, 21);
    EXPECT_EQ(got.back().name, "Me");
    EXPECT_EQ(got.back().rank, 41);

    // Its own address still wins: a server that is not there fails the request.
    set("services.leaderboard_url", "http://127.0.0.1:9");
    // The client was built before this setting changed, so it has to look its address up for each
    // request. The game-services setting still names the running server, so only use of the
    // client's own address explains a failure here.
    std::optional<bool> answered;
    client.get_entries(key, [&](bool ok, const auto&) { answered = ok; });
    ASSERT_TRUE(pump_until([&] { return answered.has_value(); }));
    EXPECT_FALSE(*answered);
}

TEST_F(ServiceAddressesTest, TheDisplayNameChangesOnTheServiceAndOnTheClient) {
    auto& client = platform::GameServicesClient::install(platform::make_in_process_transport(":memory:"));
    // An optional tells "no answer yet" from "answered false", which a plain bool could not.
    std::optional<bool> before;
    client.set_display_name("Ace", [&](bool ok) { before = ok; });
    ASSERT_TRUE(pump_until([&] { return before.has_value(); }));
    EXPECT_FALSE(*before) << "signed out: nothing to rename";

    std::optional<platform::SignInStatus> signed_in;
    client.authenticate([&](platform::SignInStatus s) { signed_in = s; });
    ASSERT_TRUE(pump_until([&] { return signed_in.has_value(); }));
    ASSERT_EQ(*signed_in, platform::SignInStatus::Success);
    // rfind with start 0 can match only at the beginning, so this checks the prefix and leaves the
    // rest of the generated name open.
    EXPECT_EQ(client.user_name().rfind("Pilot ", 0), 0u);

    struct Case {
        std::string name;
        bool ok;
        std::string shown;
    };
    // The rows run in order on one signed-in client, so a refused name must leave the one before
    // it: 33 letters and the empty name both still show "Ace".
    const Case cases[] = {
        {"Ace", true, "Ace"},
        {std::string(33, 'x'), false, "Ace"},
        {"", false, "Ace"},
        {"Дима ☺", true, "Дима ☺"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> ok;
        client.set_display_name(c.name, [&](bool o) { ok = o; });
        // Even a name that is refused gets its answer from a later pump, not inside the call.
        EXPECT_FALSE(ok);
        ASSERT_TRUE(pump_until([&] { return ok.has_value(); }));
        EXPECT_EQ(*ok, c.ok);
        EXPECT_EQ(client.user_name(), c.shown);
    }
    // The weekly rows show it.
    std::optional<bool> posted;
    // Posted after the last rename, so the row must carry the name from the final case.
    client.report_score(12, "rage", [&](bool ok) { posted = ok; });
    ASSERT_TRUE(pump_until([&] { return posted.has_value(); }));
    std::vector<platform::LeaderboardScore> rows;
    bool loaded = false;
    client.load_scores("rage", platform::LeaderboardTimeSpan::Weekly, 5,
                       [&](platform::SavedGameRequestStatus, const platform::LeaderboardScoreData& d) {
                           rows = d.scores;
                           // Set whatever the status is; a failed load shows up in the row count
                           // instead.
                           loaded = true;
                       });
    ASSERT_TRUE(pump_until([&] { return loaded; }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].user_name, "Дима ☺");
    ASSERT_FALSE(client.calls().empty());
    // The first recorded call is the rename tried before signing in, so refused calls are recorded
    // as well.
    EXPECT_EQ(platform::GameServicesClient::kind_name(client.calls()[0].kind), "set_display_name");
}

}  // namespace
