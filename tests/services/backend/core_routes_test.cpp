// The core's routes beside accounts and saved games: the public boards on the core's own file
// (with the window around an install), display names, the web time answer by the service's clock,
// and the remote configuration by environment.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/json.h"
#include "services/backend/public_leaderboard.h"
#include "services/backend/service.h"
#include "tests/engine/base/temp_dir.h"

namespace {

using backend::Request;
using backend::Service;
using eng::Json;

// The boards are addressed by key. These two come from the default list, which the core uses when
// its options name no keys.
const std::string kLevel(backend::kDefaultPublicKeys[0]);
const std::string kBombs(backend::kDefaultPublicKeys[2]);

// Every test runs a core on a database file in its own temporary directory and sends requests
// straight to handle(), without a server or a socket.
class CoreRoutesTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // Calling it again within a test acts as a restart: the old core is released first, then a new
    // one opens the same file. Configurations and keys are not carried over, so each call states
    // its own.
    void open(std::map<std::string, std::string> configs = {},
              std::vector<std::string> keys = {}) {
        service_.reset();
        Service::Options options;
        // The clock reads the fixture's field at every call, so a test moves the service's time by
        // changing now_ms_, without reopening anything.
        options.clock = [this] { return now_ms_; };
        options.public_keys = std::move(keys);
        options.config_documents = std::move(configs);
        service_ = std::make_unique<Service>(file(), std::move(options));
    }
    std::filesystem::path file() const { return dir_.path() / "services.db"; }

    // The optional arguments run body, token, query, so a request with only a query has to pass
    // two empty strings first. Every answer must parse as JSON, refusals included.
    std::pair<int, Json> call(std::string method, std::string path, std::string body = "",
                              std::string token = "", std::string query = "") {
        const auto r = service_->handle(Request{std::move(method), std::move(path), std::move(query),
                                                std::move(token), std::move(body)});
        Json j;
        EXPECT_TRUE(eng::parse_json(r.body, j)) << r.body;
        return {r.status, j};
    }
    int upload(const std::string& name, std::int64_t score, const std::string& install,
               const std::string& key = kLevel) {
        return call("POST", "/v1/leaderboards/" + key,
                    Json{{"name", name}, {"score", score}, {"install", install}}.dump())
            .first;
    }
    // An unexpected status is reported but does not stop the test, which then goes on with
    // whatever entries the answer holds.
    Json board(const std::string& query, const std::string& key = kLevel) {
        auto [status, j] = call("GET", "/v1/leaderboards/" + key, "", "", query);
        EXPECT_EQ(status, 200) << j.dump();
        return j["entries"];
    }
    // A board of n installs "i<k>" named "P<k>", P0 on top.
    void fill(int n, const std::string& key = kLevel) {
        // Scores fall by one per install from 1000, so no two are equal and P<k> always has rank k
        // + 1.
        for (int k = 0; k < n; ++k) ASSERT_EQ(upload("P" + std::to_string(k), 1000 - k, "i" + std::to_string(k), key), 200);
    }
    // Each call makes another account. The id and the name are handed out only to callers that
    // pass a place for them.
    std::string anonymous_token(std::string* id = nullptr, std::string* name = nullptr) {
        auto [status, j] = call("POST", "/v1/accounts/anonymous", "{}");
        EXPECT_EQ(status, 200);
        if (id) *id = eng::read_string(j, "player_id", "");
        if (name) *name = eng::read_string(j, "name", "");
        return eng::read_string(j, "token", "");
    }

    // Members are destroyed in reverse order, so the core goes first and closes its file before
    // the directory is removed. The clock value, which the core reads, outlives it in the same
    // way.
    eng::test::TempDir dir_;
    std::int64_t now_ms_ = eng::DateTime::from_utc(2026, 3, 4, 12).unix_ms();  // a Wednesday
    std::unique_ptr<Service> service_;
};

// --- the public boards ---

TEST_F(CoreRoutesTest, ThePublicBoardsLiveInTheCoresFileBesideTheAccounts) {
    const std::string token = anonymous_token();
    // The lower score is uploaded first, so the expected order can only come from the scores and
    // not from the order of arrival.
    ASSERT_EQ(upload("Ann", 40, "install-a"), 200);
    ASSERT_EQ(upload("Bob", 50, "install-b"), 200);
    EXPECT_EQ(board(""), Json::parse(R"([{"name":"Bob","score":50,"rank":1},
                                         {"name":"Ann","score":40,"rank":2}])"));
    EXPECT_EQ(call("GET", "/v1/leaderboards/" + std::string(64, 'c')).first, 400)
        << "a key the core was not given is no board";

    open();  // the same file: both are still there
    EXPECT_EQ(board("").size(), 2u);
    EXPECT_EQ(call("GET", "/v1/accounts/me", "", token).first, 200);

    // Other keys, by the core's options.
    open({}, {std::string(64, 'c')});
    // Keys given in the options replace the default list and do not add to it: the default key
    // that worked before is now refused.
    EXPECT_EQ(call("GET", "/v1/leaderboards/" + kLevel).first, 400);
    EXPECT_EQ(call("GET", "/v1/leaderboards/" + std::string(64, 'c')).first, 200);
    // A key of the wrong form stops the core from being constructed at all, whereas an unlisted
    // key of the right form is only refused per request.
    EXPECT_THROW(Service(dir_.path() / "x.db", Service::Options{{}, {"not-a-key"}, {}}),
                 std::runtime_error);

    // A file holding the boards' tables alone is still no database of the core's.
    service_.reset();
    { backend::PublicLeaderboard alone(dir_.path() / "boards.db", {kLevel}); }
    // The board object above lives in a scope of its own, so it has closed the file before the
    // core tries to open it.
    EXPECT_THROW(Service{dir_.path() / "boards.db"}, std::runtime_error);
}

TEST_F(CoreRoutesTest, TheWindowAroundAnInstallHasTwentyAboveAndNineBelowWithTrueRanks) {
    fill(100);
    // The window runs from rank - 20 to rank + 9, cut at both ends of the board. Position 50 is
    // rank 51 and gives 31 to 60; position 4 is rank 5 and gives 1 to 14. An unknown install gets
    // the first 30.
    struct Case {
        int position;  // of the install asked around, from 0; -1: an install not on the board
        int first, last;  // ranks answered
    };
    const Case cases[] = {
        {0, 1, 10},     // rank 1: nothing above
        {4, 1, 14},     // rank 5
        {50, 31, 60},   // the middle: 20 above, 9 below
        {99, 80, 100},  // the last: nothing below
        {-1, 1, 30},    // no entry: the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const Json got = board("around=" + (c.position < 0 ? std::string("stranger")
                                                            : "i" + std::to_string(c.position)));
        ASSERT_EQ(got.size(), std::size_t(c.last - c.first + 1));
        for (std::size_t k = 0; k < got.size(); ++k) {
            const int rank = c.first + int(k);
            // The rank must be the place on the whole board, not within the window: for position
            // 99 the first entry answered has rank 80.
            EXPECT_EQ(got[k]["rank"], rank);
            EXPECT_EQ(got[k]["name"], "P" + std::to_string(rank - 1));
        }
    }
    // The rest of the board is no part of it: a board of a few answers what there is.
    fill(3, kBombs);
    // Install i1 has rank 2 of 3, so both sides of the window are cut and the whole board comes
    // back. The hundred entries of the other board do not show.
    EXPECT_EQ(board("around=i1", kBombs).size(), 3u);
}

TEST_F(CoreRoutesTest, TheWindowFollowsTiesAndLaterUploads) {
    // Equal scores rank by who reached them first.
    for (int k = 0; k < 30; ++k) ASSERT_EQ(upload("T" + std::to_string(k), 500, "t" + std::to_string(k)), 200);
    // With all scores equal, t25 is 26th of 30. Its window starts at rank 6, which is T5, puts T25
    // at index 20 and ends after the four below it.
    Json got = board("around=t25");
    ASSERT_EQ(got.size(), 25u);  // 20 above, 4 below
    EXPECT_EQ(got[0]["name"], "T5");
    EXPECT_EQ(got[20]["name"], "T25");
    EXPECT_EQ(got[20]["rank"], 26);

    // A better score moves the install up at once; a lower one leaves it.
    ASSERT_EQ(upload("T25", 900, "t25"), 200);
    got = board("around=t25");
    EXPECT_EQ(got[0]["name"], "T25");
    EXPECT_EQ(got[0]["rank"], 1);
    ASSERT_EQ(upload("T25", 1, "t25"), 200);
    EXPECT_EQ(board("around=t25")[0]["rank"], 1);
    // T25 now stands above everyone, so T0 has slipped to rank 2 and is the second entry of its
    // own window.
    EXPECT_EQ(board("around=t0")[1]["name"], "T0");

    // Another connection's writes are seen too (a second core on the same file).
    {
        // The fixture's core stays open meanwhile, so its next answer has to take in a row it did
        // not write itself. Z goes to the top and T25 drops to rank 2.
        Service other(file());
        ASSERT_EQ(other.handle(Request{"POST", "/v1/leaderboards/" + kLevel, "", "",
                                       R"({"name":"Z","score":5000,"install":"z"})"})
                      .status,
                  200);
    }
    got = board("around=t25");
    EXPECT_EQ(got[0]["name"], "Z");
    EXPECT_EQ(got[1]["rank"], 2);
}

// The game-services boards' own rows keep their true ranks through posts, a new week and writes
// from another connection.
TEST_F(CoreRoutesTest, AnOwnRowsRankFollowsPostsWeeksAndOtherWriters) {
    // The twelve players post 100 down to 89, so tokens[7] holds 93 and rank 8.
    std::vector<std::string> tokens;
    for (int k = 0; k < 12; ++k) {
        tokens.push_back(anonymous_token());
        ASSERT_EQ(call("POST", "/v1/boards/rage/scores", Json{{"score", 100 - k}}.dump(), tokens.back()).first, 200);
    }
    // Only one row of the list is asked for. The caller's own rank comes in a separate part of the
    // answer, so it is there even when the row is not on the page.
    auto rank = [&](const std::string& span, const std::string& token) {
        return call("GET", "/v1/boards/rage/scores", "", token, "span=" + span + "&max=1")
            .second["player"]["rank"];
    };
    EXPECT_EQ(rank("weekly", tokens[7]), 8);
    EXPECT_EQ(rank("all_time", tokens[7]), 8);
    // One millisecond makes the new 99 later than the one tokens[1] already has. The order is then
    // 100, 99, 99 with tokens[11] third, and tokens[7] is pushed from 8 to 9.
    now_ms_ += 1;
    ASSERT_EQ(call("POST", "/v1/boards/rage/scores", R"({"score":99})", tokens[11]).first, 200);
    EXPECT_EQ(rank("weekly", tokens[11]), 3) << "99 posted later than the 99 already there";
    EXPECT_EQ(rank("weekly", tokens[7]), 9);

    now_ms_ += 7LL * 24 * 3600 * 1000;  // the next week: only this week's posts count
    ASSERT_EQ(call("POST", "/v1/boards/rage/scores", R"({"score":1})", tokens[7]).first, 200);
    // A score of 1 is enough for the first place, since nobody else has posted in the new week.
    // The all-time rank still rests on the earlier 93.
    EXPECT_EQ(rank("weekly", tokens[7]), 1);
    EXPECT_EQ(rank("all_time", tokens[7]), 9);
    {
        // The second core gets the same clock. With another time its post could fall into a
        // different week and would not count beside the one above.
        Service other(file(), [this] { return now_ms_; });
        ASSERT_EQ(other.handle(Request{"POST", "/v1/boards/rage/scores", "", tokens[0], R"({"score":2})"}).status, 200);
    }
    EXPECT_EQ(rank("weekly", tokens[7]), 2);
}

TEST_F(CoreRoutesTest, BoardQueriesAreChecked) {
    fill(5);
    EXPECT_EQ(board("max=2").size(), 2u);
    EXPECT_EQ(board("").size(), 5u);
    // The limit is refused at 0, at 1001 and when it is no number. An install must be named and
    // may not contain a slash, and a window cannot be combined with a limit because it has its own
    // size.
    for (const char* query : {"max=0", "max=1001", "max=x", "around=", "around=a/b", "around=i1&max=3"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(call("GET", "/v1/leaderboards/" + kLevel, "", "", query).first, 400);
    }
}

// --- display names ---

TEST_F(CoreRoutesTest, DisplayNamesAreGivenAtSignInAndChangedOnTheirOwn) {
    std::string id, generated;
    const std::string token = anonymous_token(&id, &generated);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the generated name open.
    EXPECT_EQ(generated.rfind("Pilot ", 0), 0u);
    auto [status, named] =
        call("POST", "/v1/accounts/sign-in", R"({"name":"Marta","password":"pw"})");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(named["name"], "Marta");

    // The new name shows on the weekly rows; the sign-in name stays the same.
    ASSERT_EQ(call("POST", "/v1/boards/rage/scores", R"({"score":7})", token).first, 200);
    auto [changed, me] = call("PUT", "/v1/accounts/me", R"({"name":"Ace of «Skies»"})", token);
    ASSERT_EQ(changed, 200) << me.dump();
    EXPECT_EQ(me, (Json{{"player_id", id}, {"name", "Ace of «Skies»"}}));
    EXPECT_EQ(call("GET", "/v1/accounts/me", "", token).second["name"], "Ace of «Skies»");
    // The score was posted under the generated name, before the change, and still the row shows
    // the new one. The request carries no token: the list can be read without signing in.
    auto [s, week] = call("GET", "/v1/boards/rage/scores", "", "", "span=weekly");
    EXPECT_EQ(week["entries"][0]["name"], "Ace of «Skies»");
    const std::string marta = eng::read_string(named, "token", "");
    ASSERT_EQ(call("PUT", "/v1/accounts/me", R"({"name":"M"})", marta).first, 200);
    // The account is still found by Marta, while the answer carries the display name M. The two
    // names are separate, and changing one does not touch the other.
    auto [again, back] = call("POST", "/v1/accounts/sign-in", R"({"name":"Marta","password":"pw"})");
    EXPECT_EQ(again, 200);
    EXPECT_EQ(back["name"], "M");

    struct Case {
        const char* body;
        // A null pointer stands for the valid token, while an empty string really sends none. Both
        // the empty and the unknown token give 401.
        const char* token;  // nullptr: the account's
        int status;
    };
    // These strings are named variables because the table keeps only pointers into them, which
    // must stay valid until the loop ends. The limit lies between them: 32 characters are
    // accepted, 33 are not.
    const std::string tab = Json{{"name", "a\tb"}}.dump();
    const std::string long_name = Json{{"name", std::string(33, 'x')}}.dump();
    const std::string longest = Json{{"name", std::string(32, 'x')}}.dump();
    const Case cases[] = {
        {R"({"name":""})", nullptr, 400}, {R"({"name":7})", nullptr, 400},
        {R"({})", nullptr, 400},          {tab.c_str(), nullptr, 400},
        {long_name.c_str(), nullptr, 400}, {"[1]", nullptr, 400},
        {R"({"name":"X"})", "", 401},     {R"({"name":"X"})", "0123", 401},
        {longest.c_str(), nullptr, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(call("PUT", "/v1/accounts/me", c.body, c.token ? c.token : token).first, c.status);
    }
}

// --- the web time answer and the configuration ---

TEST_F(CoreRoutesTest, TheTimeAnswerFollowsTheServicesClock) {
    auto [status, j] = call("GET", "/api/ip");
    ASSERT_EQ(status, 200);
    const std::string text = eng::read_string(j, "datetime", "");
    // The service's instant in this machine's zone.
    const eng::DateTime local(now_ms_, eng::DateTime::Kind::Local);
    const int off = local.utc_offset_minutes();
    // Adding the zone's offset to the instant makes the plain fields read as local time. With an
    // offset of 120 minutes, 12:00 UTC becomes 14:00.
    const auto f = eng::DateTime(now_ms_ + std::int64_t(off) * 60000).fields();
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    // Only the part up to the seconds is compared; the answer may go on after it.
    EXPECT_EQ(text.rfind(date, 0), 0u) << text;
    now_ms_ += 3LL * 24 * 3600 * 1000;
    EXPECT_NE(eng::read_string(call("GET", "/api/ip").second, "datetime", ""), text);
    EXPECT_EQ(call("POST", "/api/ip", "{}").first, 405);
}

TEST_F(CoreRoutesTest, TheConfigurationIsServedByEnvironment) {
    open({{"production", R"({"promo_code":"SPRING"})"}, {"staging", R"({"promo_code":"TRIAL"})"}});
    EXPECT_EQ(call("GET", "/v1/config/production").second, (Json{{"promo_code", "SPRING"}}));
    EXPECT_EQ(call("GET", "/v1/config/staging").second, (Json{{"promo_code", "TRIAL"}}));
    EXPECT_EQ(call("GET", "/v1/config/nowhere").first, 404);
    // The encoded slash makes the environment's name invalid, which is a 400. A well-formed name
    // that nobody configured gives 404 instead.
    EXPECT_EQ(call("GET", "/v1/config/a%2Fb").first, 400);
    EXPECT_EQ(call("PUT", "/v1/config/production", "{}").first, 405);
}

TEST(ConfigFile, OnlyAnObjectOfNamedEnvironmentsIsRead) {
    eng::test::TempDir dir;
    // The top level must be an object, each value in it an object too, and each name free of
    // spaces; dots and dashes are allowed. An empty object is a valid file with no environments,
    // an empty text is not.
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {R"({"production": {"isWinter": false}, "dev-1.2": {}})", true},
        {R"({})", true},
        {R"([{"production": {}}])", false},
        {R"({"production": 5})", false},
        {R"({"pro duction": {}})", false},
        {R"({"production": {)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = dir.path() / "environments.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read. Opening it also drops the text of the previous row.
        std::ofstream(file) << c.text;
        // The entry put in beforehand shows whether a refused file left the caller's map alone.
        std::map<std::string, std::string> docs{{"kept", "{}"}};
        std::string why;
        EXPECT_EQ(Service::read_config_file(file, docs, why), c.ok);
        // The reason is filled in exactly when the file is refused, so a caller can rely on it for
        // a message.
        EXPECT_EQ(why.empty(), c.ok) << why;
        if (!c.ok) EXPECT_EQ(docs.count("kept"), 1u) << "a refused file changes nothing";
    }
    std::map<std::string, std::string> docs;
    std::string why;
    // A file that does not exist is refused like a malformed one and is not taken as an empty
    // configuration.
    EXPECT_FALSE(Service::read_config_file(dir.path() / "absent.json", docs, why));
}

}  // namespace
