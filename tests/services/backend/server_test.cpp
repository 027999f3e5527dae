// air-defence-services as the game's clients meet it: the real binary on 127.0.0.1, spoken to
// over HTTP; its flags, its refusals, and its data across a clean stop and a crash.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/json.h"
#include "services/backend/public_leaderboard.h"
#include "services/backend/service.h"
#include "tests/fixtures/service_server.h"

namespace {

using eng::Json;
using testing_support::ServiceServer;

// An answer taken apart for the tests. When the connection fails the fields keep their defaults,
// so body is a JSON null.
struct Reply {
    int status = 0;  // 0: no answer
    Json body;
    std::string content_type;
};

// Sends one request and waits for its answer. The client is made anew and reads host and port from
// the server object on each call, so a test can go on using the same object after a restart.
Reply ask(const ServiceServer& server, const std::string& method, const std::string& path,
          const std::string& body = "", const std::string& token = "") {
    httplib::Client client(server.host(), server.port());
    // The time limits, in seconds, turn a server that hangs into a failed test instead of a stuck
    // run.
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Headers headers;
    // An empty token leaves the header out altogether, which is how the tests ask without signing
    // in.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto send = [&]() -> httplib::Result {
        if (method == "POST") return client.Post(path.c_str(), headers, body, "application/json");
        if (method == "PUT") return client.Put(path.c_str(), headers, body, "application/json");
        if (method == "DELETE") return client.Delete(path.c_str(), headers);
        // Whatever is not POST, PUT or DELETE goes out as GET, so a new method needs a branch of
        // its own above.
        return client.Get(path.c_str(), headers);
    };
    const httplib::Result result = send();
    Reply reply;
    // No HTTP answer at all gives status 0, which the crash test relies on to see that the server
    // is gone.
    if (!result) return reply;
    reply.status = result->status;
    reply.content_type = result->get_header_value("Content-Type");
    // Each answer has to be JSON, also the refusals the HTTP layer makes by itself, so clients
    // need one way of reading errors.
    EXPECT_TRUE(eng::parse_json(result->body, reply.body)) << method << " " << path << ": "
                                                           << result->body;
    return reply;
}

// Gives "" when the answer has no token. The next request then goes out without one and fails on
// its status, not on an exception.
std::string token_of(const Reply& reply) { return eng::read_string(reply.body, "token", ""); }

// The data is a text for the server, even when it holds JSON: dumping the body escapes its quotes,
// and loading must give back the same text.
Json save_body(const std::string& data) {
    return Json{{"description", "My Save File Description"}, {"data", data}};
}

TEST(ServerTest, SignInSaveLoadAndTheRefusals) {
    ServiceServer server;
    ASSERT_TRUE(server.running());

    const Reply anon = ask(server, "POST", "/v1/accounts/anonymous", "{}");
    ASSERT_EQ(anon.status, 200);
    EXPECT_EQ(anon.content_type, "application/json");
    // The anonymous token goes along with a name not yet known, so that account gets the name and
    // keeps its player_id.
    const Reply signed_in = ask(server, "POST", "/v1/accounts/sign-in",
                                R"({"name":"Ace","password":"pw"})", token_of(anon));
    ASSERT_EQ(signed_in.status, 200);
    EXPECT_EQ(signed_in.body["player_id"], anon.body["player_id"]) << "the anonymous account claimed";
    const std::string token = token_of(signed_in);

    const std::string data = R"({"MyCash":"1250000","diamond":40})";
    const Reply put = ask(server, "PUT", "/v1/saves/MySaveFile", save_body(data).dump(), token);
    ASSERT_EQ(put.status, 200);
    const Reply got = ask(server, "GET", "/v1/saves/MySaveFile", "", token);
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(got.body["data"], data);
    // The time in a loaded save is that of the write, so reading does not alter it.
    EXPECT_EQ(got.body["modified_ms"], put.body["modified_ms"]);

    // 5 MB: refused by the server's bound before the service sees it, and nothing changes.
    const Reply big = ask(server, "PUT", "/v1/saves/MySaveFile",
                          save_body(std::string(5 << 20, 'x')).dump(), token);
    EXPECT_EQ(big.status, 413);
    EXPECT_TRUE(big.body.contains("error"));
    // The earlier save still loads, so the refused upload neither replaced nor cut it.
    EXPECT_EQ(ask(server, "GET", "/v1/saves/MySaveFile", "", token).body["data"], data);

    std::string wrong = token;
    // Swaps one digit for another hexadecimal digit: '0' becomes '1', anything else '0'. Length
    // and form stay right, so only looking the token up can refuse it.
    wrong[5] = wrong[5] == '0' ? '1' : '0';
    const Reply refused = ask(server, "GET", "/v1/saves/MySaveFile", "", wrong);
    EXPECT_EQ(refused.status, 401);
    EXPECT_TRUE(refused.body.contains("error"));
    EXPECT_EQ(ask(server, "GET", "/v1/saves/MySaveFile").status, 401);
    EXPECT_EQ(ask(server, "POST", "/v1/accounts/sign-in", R"({"name":"Ace","password":"px"})").status,
              401);
    // The token is good here, so the 400 is for the JSON that breaks off.
    EXPECT_EQ(ask(server, "PUT", "/v1/saves/MySaveFile", "{\"data\":", token).status, 400);
    // Sent without a token and still 404, not 401: an unknown path is told before any sign-in is
    // asked for.
    EXPECT_EQ(ask(server, "GET", "/v1/nothing").status, 404);
    EXPECT_EQ(ask(server, "DELETE", "/v1/saves/MySaveFile", "", token).status, 405);

    // The board's query reaches the service as it was sent.
    ASSERT_EQ(ask(server, "POST", "/v1/boards/rage/scores", R"({"score":77})", token).status, 200);
    const Reply week = ask(server, "GET", "/v1/boards/rage/scores?span=weekly&max=30", "", token);
    ASSERT_EQ(week.status, 200);
    EXPECT_EQ(week.body["player"]["score"], 77);
    // If the query were lost on the way, the board would answer with its default span and 200. The
    // 400 shows that it arrived.
    EXPECT_EQ(ask(server, "GET", "/v1/boards/rage/scores?span=yearly").status, 400);

    EXPECT_EQ(server.stop(), 0) << "SIGTERM stops it cleanly";
}

TEST(ServerTest, DataIsKeptAcrossACleanStopAndACrash) {
    ServiceServer server;
    ASSERT_TRUE(server.running());
    const std::string token = token_of(ask(server, "POST", "/v1/accounts/anonymous", "{}"));
    ASSERT_EQ(ask(server, "PUT", "/v1/saves/MySaveFile", save_body("first").dump(), token).status, 200);

    // The token from before the restart still works, so sign-ins are kept in the database along
    // with the saves.
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(ask(server, "GET", "/v1/saves/MySaveFile", "", token).body["data"], "first");

    // Everything answered before the kill is on disk, WAL and all.
    ASSERT_EQ(ask(server, "PUT", "/v1/saves/MySaveFile", save_body("second").dump(), token).status, 200);
    ASSERT_EQ(ask(server, "POST", "/v1/achievements/a1/increment", R"({"steps":3})", token).status,
              200);
    // From here the server gets no chance to finish its work, so whatever was answered with 200
    // must already be in the file.
    server.kill();
    EXPECT_FALSE(server.running());
    EXPECT_EQ(ask(server, "GET", "/v1/saves/MySaveFile", "", token).status, 0) << "nothing answers";

    ASSERT_TRUE(server.restart());
    EXPECT_EQ(ask(server, "GET", "/v1/saves/MySaveFile", "", token).body["data"], "second");
    // Exactly 3: the increment was neither lost in the crash nor applied twice in recovery.
    EXPECT_EQ(ask(server, "GET", "/v1/achievements", "", token).body["achievements"][0]["steps"], 3);
}

TEST(ServerTest, BadFlagsExitWith2AndAMessage) {
    // Both --port and --db are required, and a flag without its value is refused. 65536 is one
    // past the highest port, "1e3" is not a plain integer, and the comma at the end of the key
    // list leaves an empty second key. Port 0 by itself is fine, since it asks the system for a
    // free port.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--db", "x.db"},
        {"--port", "0"},
        {"--port", "abc", "--db", "x.db"},
        {"--port", "-1", "--db", "x.db"},
        {"--port", "65536", "--db", "x.db"},
        {"--port", "", "--db", "x.db"},
        {"--port", "0", "--db"},
        {"--port", "0", "--db", ""},
        {"--port", "0", "--db", "x.db", "--verbose"},
        {"--port", "0", "--db", "x.db", "--host"},
        {"port", "0"},
        {"--port", "0", "--db", "x.db", "--clock-offset-ms", "soon"},
        {"--port", "0", "--db", "x.db", "--clock-offset-ms", "1e3"},
        {"--port", "0", "--db", "x.db", "--clock-offset-ms", "99999999999999"},
        {"--port", "0", "--db", "x.db", "--public-keys", "abc"},
        {"--port", "0", "--db", "x.db", "--public-keys", std::string(64, 'a') + ","},
        {"--port", "0", "--db", "x.db", "--config", ""},
    };
    for (const auto& args : cases) {
        // Quotes around each argument make an empty one visible in the failure message.
        std::string joined;
        for (const auto& a : args) joined += "'" + a + "' ";
        SCOPED_TRACE(joined);
        std::string err;
        // Exit code 2 stands for wrong usage; a start that fails with good flags gives 1, as the
        // next test shows.
        EXPECT_EQ(ServiceServer::run(args, &err), 2);
        EXPECT_NE(err.find("usage: air-defence-services"), std::string::npos) << err;
    }
}

TEST(ServerTest, ATakenPortOrABadDatabaseIsAnErrorNotASecondServer) {
    ServiceServer server;
    ASSERT_TRUE(server.running());
    std::string err;
    // A database of its own leaves the port as the only thing the two servers could clash over.
    const auto other_db = server.db_file().parent_path() / "other.db";
    EXPECT_EQ(ServiceServer::run({"--port", std::to_string(server.port()), "--db", other_db.string()},
                                 &err),
              1);
    // Both failures in this test exit with 1, so the message is what tells them apart.
    EXPECT_NE(err.find("cannot listen"), std::string::npos) << err;

    // SQLite creates a missing file but not a missing folder, so this path can't be opened.
    const auto missing = server.db_file().parent_path() / "no-folder" / "x.db";
    EXPECT_EQ(ServiceServer::run({"--port", "0", "--db", missing.string()}, &err), 1);
    EXPECT_NE(err.find("game-services database"), std::string::npos) << err;
}

TEST(ServerTest, TheClockOffsetMovesTheWeekAndTheTimeAnswerTogether) {
    ServiceServer now;
    constexpr std::int64_t kWeekMs = 7LL * 24 * 3600 * 1000;
    // Two servers run side by side, the second with its clock 604800000 ms ahead, so their answers
    // can be compared directly.
    ServiceServer later(ServiceServer::Flags{{"--clock-offset-ms", std::to_string(kWeekMs)}});
    ASSERT_TRUE(now.running() && later.running());
    auto reset_ms = [](const ServiceServer& s) {
        return ask(s, "GET", "/v1/boards/rage/scores?span=weekly").body["reset_ms"].get<std::int64_t>();
    };
    // Both values are starts of a week, not the current time plus something, so the difference is
    // exact although the two requests are moments apart.
    EXPECT_EQ(reset_ms(later) - reset_ms(now), kWeekMs);
    // The time answers a week apart (a run across midnight of a Monday aside, to the day).
    const std::string a = eng::read_string(ask(now, "GET", "/api/ip").body, "datetime", "");
    const std::string b = eng::read_string(ask(later, "GET", "/api/ip").body, "datetime", "");
    // The date is cut out by position, year at 0, month at 5 and day at 8, and substr throws when
    // the text is too short.
    ASSERT_GE(a.size(), 10u);
    ASSERT_GE(b.size(), 10u);
    // Drops the time of day, so the difference is whole days: 4 March to 11 March is 604800000 ms,
    // divided by 86400000 gives 7.
    const auto day = [](const std::string& t) {
        return eng::DateTime::from_utc(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)),
                                       std::stoi(t.substr(8, 2)))
            .unix_ms();
    };
    EXPECT_EQ((day(b) - day(a)) / (24 * 3600 * 1000), 7) << a << " " << b;
}

TEST(ServerTest, ServesTheConfigurationFileByEnvironmentAndRefusesABadOne) {
    ServiceServer plain;
    // The plain server has two uses: its folder holds the configuration files, and it stands for a
    // server started without --config.
    const auto dir = plain.db_file().parent_path();
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // server reads it.
    std::ofstream(dir / "environments.json") << R"({"production": {"isWinter": true}})";
    ServiceServer server(ServiceServer::Flags{{"--config", (dir / "environments.json").string()}});
    ASSERT_TRUE(server.running());
    // The answer is the document under that name, without the name around it.
    EXPECT_EQ(ask(server, "GET", "/v1/config/production").body, (Json{{"isWinter", true}}));
    EXPECT_EQ(ask(server, "GET", "/v1/config/staging").status, 404);
    EXPECT_EQ(ask(plain, "GET", "/v1/config/production").status, 404) << "no file, no documents";

    // The first text is valid JSON, but its environment is an array and not an object; the second
    // is no JSON at all. The flags are right in both, hence exit code 1 and not 2.
    for (const char* text : {"{\"production\": [1]}", "not json"}) {
        SCOPED_TRACE(text);
        std::ofstream(dir / "bad.json") << text;
        std::string err;
        EXPECT_EQ(ServiceServer::run({"--port", "0", "--db", (dir / "x.db").string(), "--config",
                                      (dir / "bad.json").string()},
                                     &err),
                  1);
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
    }
}

TEST(ServerTest, ThePublicBoardsAndDisplayNamesOverHttp) {
    const std::string key(64, 'e');
    // The flag takes keys separated by commas. They replace the built-in list, so a default key is
    // refused further down.
    ServiceServer server(ServiceServer::Flags{{"--public-keys", key + "," + std::string(64, 'f')}});
    ASSERT_TRUE(server.running());
    EXPECT_EQ(ask(server, "POST", "/v1/leaderboards/" + key,
                  R"({"name":"Ann","score":3,"install":"i1"})").status,
              200);
    const Reply got = ask(server, "GET", "/v1/leaderboards/" + key + "?around=i1");
    // Comparing the whole body also shows that the install id is not given back to readers.
    EXPECT_EQ(got.body, Json::parse(R"({"entries":[{"name":"Ann","score":3,"rank":1}]})"));
    EXPECT_EQ(ask(server, "GET", "/v1/leaderboards/" + std::string(backend::kDefaultPublicKeys[0])).status,
              400);

    const Reply anon = ask(server, "POST", "/v1/accounts/anonymous", "{}");
    // An anonymous account can take a display name this way without a password.
    EXPECT_EQ(ask(server, "PUT", "/v1/accounts/me", R"({"name":"Ace"})", token_of(anon)).body["name"],
              "Ace");
}

}  // namespace
