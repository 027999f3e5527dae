// The public leaderboards of the core: one entry per board and install, the latest name and the
// higher score kept, rank order, and the requests it refuses.
#include "services/backend/public_leaderboard.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/json.h"

namespace {

using backend::PublicLeaderboard;

// A board key is 64 hexadecimal digits. The fixture registers these two, so a key such as 64 times
// 'c' has the right form and is still no board here.
const std::string kLevel(64, 'a');
const std::string kBombs = std::string(63, 'b') + "0";

class PublicLeaderboardTest : public ::testing::Test {
protected:
    // The database lives in memory, and gtest builds a new fixture for each test, so a test starts
    // with empty boards and leaves no file behind.
    PublicLeaderboard board{std::filesystem::path(":memory:"), {kLevel, kBombs}};

    // No token goes with a request here. What tells one sender from another is the install field
    // inside the body.
    backend::Response post(const std::string& key, const eng::Json& body) {
        return board.handle({"POST", "/v1/leaderboards/" + key, "", "", body.dump()});
    }
    backend::Response upload(const std::string& name, std::int64_t score,
                             const std::string& install, const std::string& key = kLevel) {
        return post(key, {{"name", name}, {"score", score}, {"install", install}});
    }
    // Returns the rows in rank order. The status is checked with EXPECT because ASSERT can't be
    // used in a function that returns a value.
    eng::Json entries(const std::string& key = kLevel) {
        auto r = board.handle({"GET", "/v1/leaderboards/" + key, "", "", ""});
        EXPECT_EQ(r.status, 200) << r.body;
        return eng::Json::parse(r.body)["entries"];
    }
};

TEST_F(PublicLeaderboardTest, OneEntryPerInstallWithTheLatestNameAndTheHigherScore) {
    ASSERT_EQ(upload("Ann", 50, "install-1").status, 200);
    auto r = upload("Bob", 30, "install-1");  // renamed, lower score
    ASSERT_EQ(r.status, 200);
    // The answer gives the entry as it now stands, not as it was posted: the new name, but 50 as
    // the higher of 50 and 30.
    EXPECT_EQ(eng::Json::parse(r.body), (eng::Json{{"name", "Bob"}, {"score", 50}, {"rank", 1}}));
    EXPECT_EQ(entries(), eng::Json::parse(R"([{"name":"Bob","score":50,"rank":1}])"));

    upload("Cid", 60, "install-2");
    upload("Bob", 70, "install-1");
    upload("Dee", 60, "install-3");  // ties with Cid, reached later
    // The tie at 60 takes ranks 2 and 3 rather than sharing one, so the order is total: score
    // first, then who got there earlier.
    EXPECT_EQ(entries(), eng::Json::parse(R"([{"name":"Bob","score":70,"rank":1},
        {"name":"Cid","score":60,"rank":2},{"name":"Dee","score":60,"rank":3}])"));
    // Each board is its own.
    EXPECT_TRUE(entries(kBombs).empty());
    // The same install with a low score makes a new entry here, as neither its 70 nor its rank on
    // the other board counts.
    upload("Bob", 5, "install-1", kBombs);
    EXPECT_EQ(entries(kBombs).size(), 1u);
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(PublicLeaderboardTest, KeepsItsBoardsInItsDatabaseFile) {
    // The process id in the name keeps test runs at the same time off each other's file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("public_leaderboard_test_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        // The inner block destroys the first object before the second opens the file, so what is
        // read back comes from disk.
        PublicLeaderboard first(file, {kLevel});
        first.handle({"POST", "/v1/leaderboards/" + kLevel, "", "",
                      R"({"name":"Ann","score":9,"install":"i1"})"});
    }
    PublicLeaderboard again(file, {kLevel});
    auto r = again.handle({"GET", "/v1/leaderboards/" + kLevel, "", "", ""});
    EXPECT_EQ(eng::Json::parse(r.body)["entries"][0]["name"], "Ann");
    std::filesystem::remove(file);
}

TEST_F(PublicLeaderboardTest, RefusesWhatDoesNotCheck) {
    struct Case {
        const char* what;
        std::string method, path, body;
        int status;
    };
    const std::string ok_path = "/v1/leaderboards/" + kLevel;
    // 32 characters but 64 bytes in UTF-8. It passes only if the name limit counts characters; a
    // limit of 32 bytes would refuse it.
    const std::string thirty_two_cyrillic = [] {
        std::string s;
        for (int i = 0; i < 32; ++i) s += "Ж";
        return s;
    }();
    // The rows with one bad field keep the other fields good, so their 400 comes from that field.
    // A missing key is 404, while a malformed or unknown one is 400.
    const Case cases[] = {
        {"a key that is no board", "GET", "/v1/leaderboards/" + std::string(64, 'c'), "", 400},
        {"a key that is not hexadecimal", "GET", "/v1/leaderboards/" + std::string(64, 'z'), "",
         400},
        {"a key with a path after it", "GET", ok_path + "/x", "", 400},
        {"no key", "GET", "/v1/leaderboards/", "", 404},
        {"another method", "PUT", ok_path, R"({"name":"A","score":1,"install":"i"})", 405},
        {"an empty name", "POST", ok_path, R"({"name":"","score":1,"install":"i"})", 400},
        {"33 characters", "POST", ok_path,
         R"({"name":")" + std::string(33, 'x') + R"(","score":1,"install":"i"})", 400},
        {"a control character", "POST", ok_path, R"({"name":"A\nB","score":1,"install":"i"})",
         400},
        {"no name", "POST", ok_path, R"({"score":1,"install":"i"})", 400},
        {"a score with a fraction", "POST", ok_path, R"({"name":"A","score":1.5,"install":"i"})",
         400},
        {"a score as text", "POST", ok_path, R"({"name":"A","score":"1","install":"i"})", 400},
        {"no install", "POST", ok_path, R"({"name":"A","score":1})", 400},
        {"an install with a slash", "POST", ok_path, R"({"name":"A","score":1,"install":"a/b"})",
         400},
        {"no JSON", "POST", ok_path, "name=A", 400},
        {"an array", "POST", ok_path, "[]", 400},
        // The edges that pass.
        {"32 characters", "POST", ok_path,
         R"({"name":")" + std::string(32, 'x') + R"(","score":1,"install":"i1"})", 200},
        {"32 two-byte characters", "POST", ok_path,
         R"({"name":")" + thirty_two_cyrillic + R"(","score":1,"install":"i2"})", 200},
        {"markup in a name", "POST", ok_path,
         R"({"name":"<b>Bob</b>","score":1,"install":"i3"})", 200},
    };
    // The rows share one board. Those that pass use i1, i2 and i3, so they leave three entries
    // instead of overwriting each other.
    for (const Case& c : cases) {
        auto r = board.handle({c.method, c.path, "", "", c.body});
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        // Refusals must be JSON as well; a body that doesn't parse fails the test here.
        const eng::Json body = eng::Json::parse(r.body);
        if (c.status != 200) {
            EXPECT_TRUE(body.contains("error") && body["error"].is_string()) << c.what;
        }
    }
    // Only the three that passed are on the board, names as sent.
    auto e = entries();
    // All three have score 1, so they stand in the order posted and the name with markup is at
    // index 2. It comes back unescaped, which leaves escaping to whoever displays it.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[2]["name"], "<b>Bob</b>");
}

TEST(PublicLeaderboardRoutes, TellsItsPaths) {
    // Only the path's prefix is judged: "abc" is no valid key, yet the path belongs to the boards.
    EXPECT_TRUE(PublicLeaderboard::handles("/v1/leaderboards/abc"));
    EXPECT_TRUE(PublicLeaderboard::handles("/v1/leaderboards"));
    EXPECT_FALSE(PublicLeaderboard::handles("/v1/boards/x/scores"));
    // A static check of form alone: capitals are allowed, the length must be exactly 64, and
    // whether such a board exists plays no part.
    EXPECT_TRUE(PublicLeaderboard::is_public_key(std::string(64, 'F')));
    EXPECT_FALSE(PublicLeaderboard::is_public_key(std::string(63, 'f')));
}

}  // namespace
