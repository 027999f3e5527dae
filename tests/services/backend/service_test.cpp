// The game-services core answering requests in-process: accounts and sign-in, tokens, saved
// games, score boards with their weekly span, achievement steps, and the file across reopening.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/base/json.h"
#include "services/backend/service.h"
#include "tests/engine/base/temp_dir.h"

namespace {

using backend::Request;
using backend::Service;
using eng::Json;

// What call() makes of a response: the status and the body already parsed.
struct Reply {
    int status = 0;
    Json body;
};

// What an account answer said at the time. The name is a copy and does not follow a later rename,
// while id and token stay usable.
struct Player {
    std::string id;
    std::string name;
    std::string token;
};

// Runs the service without HTTP on a file in a temporary folder. The helpers below build a body
// and a path and hand them to call(), which passes them to the service and parses the answer. Time
// comes from now_ms_, so a test moves the clock by assigning to it.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    void open() {
        // The old service must go first. make_unique alone would build the new one while the old
        // one still had the file open, and the reopening test would prove less.
        service_.reset();
        // The clock reads now_ms_ at each call, not once, so a change takes effect with the next
        // request. The tests with threads leave it alone while the threads run.
        service_ = std::make_unique<Service>(file(), [this] { return now_ms_; });
    }
    std::filesystem::path file() const { return dir_.path() / "services.db"; }

    Reply call(std::string method, std::string path, std::string body = "", std::string token = "",
               std::string query = "") {
        // The parameters of call() are in another order than the fields of Request: body, token
        // and query here, query, token and body there. All are strings, so the compiler would not
        // notice a mix-up.
        Request request{std::move(method), std::move(path), std::move(query), std::move(token),
                        std::move(body)};
        const auto response = service_->handle(request);
        Reply reply;
        reply.status = response.status;
        EXPECT_TRUE(eng::parse_json(response.body, reply.body)) << response.body;
        // Whatever the test is about, a refusal has to carry an error member; checking it here
        // covers each request made through call().
        if (response.status != 200) {
            EXPECT_TRUE(reply.body.contains("error")) << response.body;
        }
        return reply;
    }

    // Fields that are missing become empty strings, so a failed sign-in is reported by the status
    // check and does not throw.
    Player player_from(const Reply& reply) {
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return Player{eng::read_string(reply.body, "player_id", ""),
                      eng::read_string(reply.body, "name", ""),
                      eng::read_string(reply.body, "token", "")};
    }
    Player anonymous() { return player_from(call("POST", "/v1/accounts/anonymous", "{}")); }
    // With a token, the sign-in also offers that caller's account to be claimed; without one it
    // stands alone.
    Reply sign_in(const std::string& name, const std::string& password, const std::string& token = "") {
        Json body = {{"name", name}, {"password", password}};
        return call("POST", "/v1/accounts/sign-in", body.dump(), token);
    }
    Reply put_save(const Player& p, const std::string& name, const std::string& data,
                   const std::string& description = "My Save File Description") {
        Json body = {{"description", description}, {"data", data}};
        return call("PUT", "/v1/saves/" + name, body.dump(), p.token);
    }
    Reply post_score(const Player& p, const std::string& board, std::int64_t score) {
        return call("POST", "/v1/boards/" + board + "/scores", Json{{"score", score}}.dump(), p.token);
    }
    // The query is given raw and without a question mark, so tests can send malformed ones.
    Reply scores(const std::string& board, const std::string& query, const std::string& token = "") {
        return call("GET", "/v1/boards/" + board + "/scores", "", token, query);
    }

    // Declared before service_ and therefore destroyed after it: the database is closed by the
    // time its folder is removed.
    eng::test::TempDir dir_;
    // A fixed time in the middle of a week keeps the weekly results the same on any day the tests
    // run, and the few seconds some tests add never reach Monday.
    std::int64_t now_ms_ = eng::DateTime::from_utc(2026, 3, 4, 12).unix_ms();  // a Wednesday
    std::unique_ptr<Service> service_;
};

// --- accounts and sign-in ---

TEST_F(ServiceTest, AnonymousAccountHasAPilotNameAndAToken) {
    const Player a = anonymous();
    const Player b = anonymous();
    // Four digits allow only 10000 names, so two pilots may share one. That is why ids and tokens
    // are compared below, but not names.
    EXPECT_TRUE(std::regex_match(a.name, std::regex("Pilot [0-9]{4}"))) << a.name;
    EXPECT_TRUE(std::regex_match(a.token, std::regex("[0-9a-f]{64}"))) << a.token;
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.token, b.token);

    const Reply me = call("GET", "/v1/accounts/me", "", a.token);
    ASSERT_EQ(me.status, 200);
    // The whole body is compared, so the answer must not contain the token or anything else.
    EXPECT_EQ(me.body, (Json{{"player_id", a.id}, {"name", a.name}}));
}

TEST_F(ServiceTest, NewNameCreatesTheAccountAndAKnownNameNeedsItsPassword) {
    const Player bob = player_from(sign_in("Bob", "hunter2"));
    EXPECT_EQ(bob.name, "Bob");

    // The same name and password lead to the same account, with a fresh token for each sign-in.
    const Player again = player_from(sign_in("Bob", "hunter2"));
    EXPECT_EQ(again.id, bob.id);
    EXPECT_NE(again.token, bob.token);
    EXPECT_EQ(call("GET", "/v1/accounts/me", "", bob.token).status, 200) << "older tokens still work";

    const Reply wrong = sign_in("Bob", "hunter3");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_FALSE(wrong.body.contains("token"));
    // The password just refused for "Bob" is accepted for "bob", which can only be a new account.
    EXPECT_EQ(sign_in("bob", "hunter3").status, 200) << "names are exact: bob is someone else";
}

TEST_F(ServiceTest, SignInWithANewNameClaimsTheCallersAnonymousAccount) {
    const Player anon = anonymous();
    ASSERT_EQ(put_save(anon, "MySaveFile", "progress").status, 200);
    ASSERT_EQ(post_score(anon, "level", 7).status, 200);

    const Player ann = player_from(sign_in("Ann", "pw", anon.token));
    // The id stays, so the account is named in place and its save and score need no moving.
    EXPECT_EQ(ann.id, anon.id);
    EXPECT_EQ(ann.name, "Ann");
    const Reply save = call("GET", "/v1/saves/MySaveFile", "", ann.token);
    EXPECT_EQ(eng::read_string(save.body, "data", ""), "progress");
    const Reply board = scores("level", "span=all_time");
    // The score was posted under the pilot name, yet the board shows "Ann": rows take the name the
    // account has now, not the one at posting.
    EXPECT_EQ(board.body["entries"][0]["name"], "Ann");
    EXPECT_EQ(call("GET", "/v1/accounts/me", "", anon.token).body["name"], "Ann")
        << "the anonymous token is the same account";

    // A named account is never renamed: a further new name is an account of its own.
    const Player cid = player_from(sign_in("Cid", "pw", ann.token));
    EXPECT_NE(cid.id, ann.id);
    EXPECT_EQ(call("GET", "/v1/accounts/me", "", ann.token).body["name"], "Ann");
    // Cid starts empty; nothing of Ann's came over with her token.
    EXPECT_EQ(call("GET", "/v1/saves/MySaveFile", "", cid.token).status, 404);

    // A known name signs in to that account and leaves the caller's anonymous one alone.
    const Player other = anonymous();
    const Player ann_again = player_from(sign_in("Ann", "pw", other.token));
    EXPECT_EQ(ann_again.id, ann.id);
    EXPECT_EQ(call("GET", "/v1/accounts/me", "", other.token).body["name"], other.name);

    // The token has the right form but belongs to nobody. It is refused rather than ignored, so a
    // caller can't lose progress by being given a new account unasked.
    EXPECT_EQ(sign_in("Dee", "pw", std::string(64, 'a')).status, 401) << "a wrong token claims nothing";
    EXPECT_EQ(sign_in("Dee", "pw").status, 200) << "and created nothing";
}

TEST_F(ServiceTest, SignInFieldsAreChecked) {
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // 32 characters in 64 bytes, to show that names are measured in characters. Passwords are
    // measured in bytes, as the rows with 128 and 129 show.
    const std::string cyrillic32 = [] {
        std::string s;
        for (int i = 0; i < 32; ++i) s += "\xD0\x96";  // Ж, two bytes each
        return s;
    }();
    // The rows that pass use names of their own. A name taken by an earlier row with another
    // password would give 401 and hide what is being checked.
    const std::vector<Case> cases = {
        {"no name", R"({"password":"pw"})", 400},
        {"empty name", R"({"name":"","password":"pw"})", 400},
        {"name not text", R"({"name":5,"password":"pw"})", 400},
        {"33 characters", Json{{"name", std::string(33, 'n')}, {"password", "pw"}}.dump(), 400},
        {"control character", Json{{"name", "Bo\tb"}, {"password", "pw"}}.dump(), 400},
        {"no password", R"({"name":"Eve"})", 400},
        {"empty password", R"({"name":"Eve","password":""})", 400},
        {"129-byte password", Json{{"name", "Eve"}, {"password", std::string(129, 'p')}}.dump(), 400},
        {"password not text", R"({"name":"Eve","password":["pw"]})", 400},
        {"32 characters of 64 bytes", Json{{"name", cyrillic32}, {"password", "pw"}}.dump(), 200},
        {"128-byte password", Json{{"name", "Fay"}, {"password", std::string(128, 'p')}}.dump(), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(call("POST", "/v1/accounts/sign-in", c.body).status, c.status);
    }
}

// --- tokens ---

TEST_F(ServiceTest, EverythingOfAnAccountNeedsItsToken) {
    const Player p = anonymous();
    struct Route {
        const char* method;
        const char* path;
        const char* body;
    };
    // Methods, paths and bodies are good, so the token is the only thing left to refuse.
    const std::vector<Route> routes = {
        {"GET", "/v1/accounts/me", ""},
        {"GET", "/v1/saves/MySaveFile", ""},
        {"PUT", "/v1/saves/MySaveFile", R"({"description":"d","data":"x"})"},
        {"POST", "/v1/boards/level/scores", R"({"score":1})"},
        {"POST", "/v1/achievements/a1/increment", R"({"steps":1})"},
        {"GET", "/v1/achievements", ""},
    };
    // Changes the first digit to another valid one, so the token is well formed but unknown.
    std::string unknown = p.token;
    unknown[0] = unknown[0] == 'a' ? 'b' : 'a';
    // None at all, no hexadecimal, well formed but unknown, a good token with more behind it, and
    // the right length with a 'g' at the end. The fourth would pass if only the start were
    // compared.
    const std::vector<std::string> bad_tokens = {"", "garbage", unknown, p.token + "00",
                                                 p.token.substr(0, 63) + "g"};
    for (const auto& r : routes) {
        for (const auto& token : bad_tokens) {
            SCOPED_TRACE(std::string(r.method) + " " + r.path + " with token '" + token + "'");
            EXPECT_EQ(call(r.method, r.path, r.body, token).status, 401);
        }
    }
    // Reading a board needs no token, but a wrong one is refused rather than ignored.
    EXPECT_EQ(scores("level", "span=all_time").status, 200);
    EXPECT_EQ(scores("level", "span=all_time", unknown).status, 401);
    // The good token still works on a route that refused the five others, so the refusals were
    // about the tokens.
    EXPECT_EQ(call("GET", "/v1/achievements", "", p.token).status, 200);
}

TEST_F(ServiceTest, TokensAndPasswordsAreNotKeptInTheClear) {
    const Player anon = anonymous();
    const Player bob = player_from(sign_in("Bob", "correct horse battery"));
    service_.reset();  // everything on disk

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    std::string everything;
    // Joining NULL to a text gives NULL in SQL. An anonymous account has no password, so without
    // ifnull its row would come back as a null pointer and break the string below.
    for (const char* sql : {"SELECT quote(token_hash) || ' ' || player_id FROM tokens",
                            "SELECT player_id || ' ' || ifnull(password_hash, '') FROM accounts"}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            everything += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string("\n");
        // SQLite won't close a connection that still has open statements, so each one is finalized
        // before the next.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);

    // A token stored as text would show up in lower case, and one stored as raw bytes in the
    // capitals of quote(), so both spellings are searched.
    for (const auto& token : {anon.token, bob.token}) {
        std::string upper;
        // The cast matters: toupper is undefined for negative values, which a plain char can have.
        for (char c : token) upper += char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(everything.find(token), std::string::npos);
        EXPECT_EQ(everything.find(upper), std::string::npos) << "quote() writes blobs in upper case";
    }
    EXPECT_EQ(everything.find("correct horse"), std::string::npos);
    // This also guards the checks above: had the query read nothing, they would all pass on an
    // empty text.
    EXPECT_NE(everything.find("$argon2"), std::string::npos) << "a slow password hash";
}

// --- saved games ---

TEST_F(ServiceTest, SavedGameRoundTripAndOverwrite) {
    const Player p = anonymous();
    // Covers what a careless store would change: a two-byte character, escaped quotes, a backslash
    // followed by n, and markup. The text must come back byte for byte.
    const std::string data = "{\"MyCash\":\"12\",\"name\":\"\xD0\x96 \\\"q\\\"\\n<b>\"}";
    const Reply put = put_save(p, "MySaveFile", data);
    ASSERT_EQ(put.status, 200);
    // The answer to a save leaves the data out and gives the time from the fixture's clock.
    EXPECT_EQ(put.body, (Json{{"name", "MySaveFile"},
                              {"description", "My Save File Description"},
                              {"modified_ms", now_ms_}}));

    Reply got = call("GET", "/v1/saves/MySaveFile", "", p.token);
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(got.body, (Json{{"name", "MySaveFile"},
                              {"description", "My Save File Description"},
                              {"modified_ms", now_ms_},
                              {"data", data}}));

    // One minute on, so the time of the second save can be told from the first.
    now_ms_ += 60000;
    ASSERT_EQ(put_save(p, "MySaveFile", "second", "").status, 200);
    got = call("GET", "/v1/saves/MySaveFile", "", p.token);
    EXPECT_EQ(got.body["data"], "second");
    // An empty description is a valid value and replaces the old one; it does not mean "keep what
    // was there".
    EXPECT_EQ(got.body["description"], "");
    EXPECT_EQ(got.body["modified_ms"], now_ms_);
}

TEST_F(ServiceTest, ASavedGameBelongsToItsAccountAndNameAlone) {
    const Player a = anonymous();
    const Player b = anonymous();
    ASSERT_EQ(put_save(a, "MySaveFile", "a's").status, 200);
    // Another player's save gives the same 404 as one that does not exist, so the answer doesn't
    // reveal it.
    EXPECT_EQ(call("GET", "/v1/saves/MySaveFile", "", b.token).status, 404);
    EXPECT_EQ(call("GET", "/v1/saves/OtherFile", "", a.token).status, 404);
    EXPECT_EQ(call("GET", "/v1/saves/mysavefile", "", a.token).status, 404);
}

TEST_F(ServiceTest, BodiesAreBoundedAt1MiB) {
    const Player p = anonymous();
    // The frame is 29 bytes long and ends in two quotes and a brace. Position size() - 2 is 27,
    // between those quotes, so the filling lands inside the data text and the body stays valid
    // JSON.
    const std::string frame = R"({"description":"d","data":""})";
    std::string fits = frame;
    fits.insert(fits.size() - 2, backend::kMaxBodyBytes - frame.size(), 'x');
    ASSERT_EQ(fits.size(), backend::kMaxBodyBytes);
    // A body of exactly the limit is still accepted; the next one is a single byte longer and is
    // not.
    EXPECT_EQ(call("PUT", "/v1/saves/Big", fits, p.token).status, 200);

    std::string over = fits;
    over.insert(over.size() - 2, "x");
    EXPECT_EQ(call("PUT", "/v1/saves/Big", over, p.token).status, 413);
    // Blanks alone are no JSON, yet the answer is 413 and not 400: the size is checked before
    // anything is parsed.
    EXPECT_EQ(call("PUT", "/v1/saves/Big", std::string(5 << 20, ' '), p.token).status, 413);
    // The save that fitted is still whole after the two refusals.
    EXPECT_EQ(call("GET", "/v1/saves/Big", "", p.token).body["data"].get<std::string>().size(),
              backend::kMaxBodyBytes - frame.size());
}

TEST_F(ServiceTest, HostileSaveBodiesAreRefusedAndChangeNothing) {
    const Player p = anonymous();
    std::string deep = R"({"description":"d","data":"x","n":)";
    // The brackets balance, so this is valid JSON and not a syntax error. A parser that recurses
    // without a bound could run out of stack on it.
    deep += std::string(10000, '[') + std::string(10000, ']') + "}";
    std::string wide = R"({"description":"d","data":"x")";
    // Adds k0 to k299 to the two real members, 302 in all, again as valid JSON.
    for (int i = 0; i < 300; ++i) wide += ",\"k" + std::to_string(i) + "\":0";
    wide += "}";
    // In the row with bad UTF-8, C3 opens a two-byte character, but 28 can't be its second byte,
    // which has to lie between 80 and BF.
    const std::vector<std::pair<const char*, std::string>> bodies = {
        {"not JSON", "save me"},
        {"cut short", R"({"description":"d","data":"x")"},
        {"an array", R"(["d","x"])"},
        {"a text", R"("x")"},
        {"null", "null"},
        {"no data", R"({"description":"d"})"},
        {"no description", R"({"data":"x"})"},
        {"data not text", R"({"description":"d","data":{"a":1}})"},
        {"description not text", R"({"description":null,"data":"x"})"},
        {"long description", Json{{"description", std::string(1025, 'd')}, {"data", "x"}}.dump()},
        {"bad UTF-8", "{\"description\":\"d\",\"data\":\"\xC3\x28\"}"},
        {"nested 10000 deep", deep},
        {"300 members", wide},
    };
    for (const auto& [what, body] : bodies) {
        SCOPED_TRACE(what);
        EXPECT_EQ(call("PUT", "/v1/saves/MySaveFile", body, p.token).status, 400);
    }
    // All the bodies went to the same name, so a single one stored in part would turn this 404
    // into a 200.
    EXPECT_EQ(call("GET", "/v1/saves/MySaveFile", "", p.token).status, 404);
}

TEST_F(ServiceTest, PathsNamesAndMethodsAreChecked) {
    const Player p = anonymous();
    struct Case {
        const char* method;
        std::string path;
        int status;
    };
    // The status tells which check spoke: 404 for a path that is no route or a good name with
    // nothing saved, 400 for a bad name, 405 for a known path with the wrong method. The names of
    // 64 and 65 letters stand on either side of the length limit.
    const std::vector<Case> cases = {
        {"GET", "/v1/saves/" + std::string(64, 'a'), 404},  // a good name with nothing saved
        {"GET", "/v1/saves/" + std::string(65, 'a'), 400},
        {"GET", "/v1/saves/", 400},
        {"GET", "/v1/saves/My Save", 400},
        {"GET", "/v1/saves/%2E%2E", 400},
        {"GET", "/v1/saves/a/b", 404},
        {"GET", "/v1/boards/b'c/scores", 400},
        {"POST", "/v1/achievements/\xD0\x96/increment", 400},
        {"GET", "/v2/saves/MySaveFile", 404},
        {"GET", "/", 404},
        {"GET", "", 404},
        {"DELETE", "/v1/saves/MySaveFile", 405},
        {"GET", "/v1/accounts/anonymous", 405},
        {"POST", "/v1/achievements", 405},
        {"PUT", "/v1/boards/level/scores", 405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // The token is good throughout, so no 401 can hide the status that is meant.
        EXPECT_EQ(call(c.method, c.path, "{}", p.token).status, c.status);
    }
}

// --- score boards ---

TEST_F(ServiceTest, ABoardKeepsEachPlayersBest) {
    const Player p = anonymous();
    // The answer gives the best so far, not the score just posted: 5, 3, 0 and 8 give 5, 5, 5 and
    // 8.
    EXPECT_EQ(post_score(p, "level", 5).body["best"], 5);
    EXPECT_EQ(post_score(p, "level", 3).body["best"], 5);
    EXPECT_EQ(post_score(p, "level", 0).body["best"], 5);
    EXPECT_EQ(post_score(p, "level", 8).body["best"], 8);
    EXPECT_EQ(post_score(p, "missiles", 2).body["best"], 2) << "boards are separate";

    // The clock has not moved, so all posts lie in one week and both spans must agree.
    for (const char* span : {"span=all_time", "span=weekly"}) {
        const Reply board = scores("level", span, p.token);
        ASSERT_EQ(board.body["entries"].size(), 1u);
        EXPECT_EQ(board.body["entries"][0],
                  (Json{{"rank", 1}, {"player_id", p.id}, {"name", p.name}, {"score", 8}}));
        // The caller's own row has the same form as a row of the list and can be shown in the same
        // way.
        EXPECT_EQ(board.body["player"], board.body["entries"][0]);
    }
}

TEST_F(ServiceTest, BoardOrderIsScoreThenEarlierPostAndMaxBoundsTheRows) {
    std::vector<Player> players;
    for (int i = 0; i < 5; ++i) players.push_back(anonymous());
    // Posted in this order, a second apart: 50, 70, 50, 10, 70.
    const std::int64_t posted[] = {50, 70, 50, 10, 70};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(post_score(players[std::size_t(i)], "level", posted[i]).status, 200);
        // Without this step the posts would share one time and nothing would decide the ties.
        now_ms_ += 1000;
    }
    // An equal score later keeps the player's place from the first time.
    ASSERT_EQ(post_score(players[1], "level", 70).status, 200);

    const Reply board = scores("level", "span=all_time&max=3", players[3].token);
    ASSERT_EQ(board.status, 200);
    const auto& entries = board.body["entries"];
    ASSERT_EQ(entries.size(), 3u);
    // Players 1 and 4 have 70, player 1 earlier; then comes player 0, whose 50 is older than that
    // of player 2. The full order is 1, 4, 0, 2, 3.
    const std::size_t order[] = {1, 4, 0};
    for (std::size_t r = 0; r < 3; ++r) {
        // Ranks count from 1 and the array from 0.
        EXPECT_EQ(entries[r]["rank"], r + 1);
        EXPECT_EQ(entries[r]["player_id"], players[order[r]].id) << "row " << r;
    }
    EXPECT_EQ(board.body["player"]["rank"], 5) << "the caller's own row though it is past max";
    EXPECT_EQ(board.body["player"]["score"], 10);
    // Player 2 has the same 50 as player 0 but comes fourth, so the own row counts ties just as
    // the list does.
    EXPECT_EQ(scores("level", "span=all_time", players[2].token).body["player"]["rank"], 4);
    EXPECT_EQ(scores("level", "", anonymous().token).body["player"], nullptr) << "not on the board";
    EXPECT_EQ(scores("level", "").body["player"], nullptr) << "no token";
    EXPECT_EQ(scores("level", "").body["entries"].size(), 5u) << "all time by default";
    // A board nobody has posted to is an empty list and not a 404, so a client needs no special
    // case for it.
    EXPECT_EQ(scores("empty", "span=weekly").body["entries"], Json::array());
}

TEST_F(ServiceTest, TheWeeklySpanStartsAgainOnMondayAtMidnightUtc) {
    const Player a = anonymous();
    const Player b = anonymous();
    const std::int64_t monday = eng::DateTime::from_utc(2026, 3, 9).unix_ms();
    const std::int64_t next_monday = eng::DateTime::from_utc(2026, 3, 16).unix_ms();
    now_ms_ = monday - 1;  // Sunday 23:59:59.999
    ASSERT_EQ(post_score(a, "rage", 900).status, 200);
    ASSERT_EQ(post_score(b, "rage", 400).status, 200);
    Reply week = scores("rage", "span=weekly", a.token);
    EXPECT_EQ(week.body["entries"].size(), 2u);
    // The reset time is the first moment of the new week, here one millisecond away.
    EXPECT_EQ(week.body["reset_ms"], monday);

    // Exactly midnight already counts as the new week.
    now_ms_ = monday;
    week = scores("rage", "span=weekly", a.token);
    EXPECT_EQ(week.body["entries"], Json::array()) << "last week's scores are gone from the week";
    EXPECT_EQ(week.body["player"], nullptr);
    EXPECT_EQ(week.body["reset_ms"], next_monday);

    // A lower score than last week's is this week's best; the all-time best is untouched.
    EXPECT_EQ(post_score(a, "rage", 30).body["best"], 900);
    now_ms_ += 1000;
    // 20 comes after 30 in the same week, so the weekly entry must stay at 30, as checked below.
    EXPECT_EQ(post_score(a, "rage", 20).body["best"], 900);
    week = scores("rage", "span=weekly", a.token);
    ASSERT_EQ(week.body["entries"].size(), 1u);
    // The week needs a record of its own. Filtering all-time bests by date would find only last
    // week's 900 and show nobody.
    EXPECT_EQ(week.body["entries"][0]["score"], 30);
    EXPECT_EQ(week.body["player"]["rank"], 1);
    const Reply all = scores("rage", "span=all_time", a.token);
    EXPECT_EQ(all.body["entries"][0]["score"], 900);
    EXPECT_EQ(all.body["entries"][1]["score"], 400);

    // The last millisecond before the next reset; together with the checks at Monday it fixes both
    // ends of the week.
    now_ms_ = next_monday - 1;
    EXPECT_EQ(scores("rage", "span=weekly").body["entries"].size(), 1u) << "still the same week";
}

TEST_F(ServiceTest, ScoresAndBoardQueriesAreChecked) {
    const Player p = anonymous();
    // 9007199254740992 is 2^53. Up to one less, each whole number has a double of its own, so
    // clients that keep numbers as doubles can read an accepted score exactly.
    for (const char* body : {R"({"score":-1})", R"({"score":1.5})", R"({"score":"5"})",
                             R"({"score":true})", R"({"score":null})", R"({})",
                             R"({"score":9007199254740992})", R"({"score":1e300})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(call("POST", "/v1/boards/level/scores", body, p.token).status, 400);
    }
    EXPECT_EQ(call("POST", "/v1/boards/level/scores", R"({"score":9007199254740991})", p.token).status,
              200);
    // A number written with a fraction of zero is still whole and is taken, while 1.5 is not.
    EXPECT_EQ(call("POST", "/v1/boards/level/scores", R"({"score":4.0})", p.token).status, 200);
    // max goes from 1 to 100 in plain digits, so "1e2" is refused although it means 100. An empty
    // value is an error and does not fall back to the default.
    for (const char* query : {"span=monthly", "span=", "max=0", "max=101", "max=-1", "max=x",
                              "max=", "max=1e2", "span=weekly&max=99999999999"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(scores("level", query).status, 400);
    }
    // The upper edge of max, the parameters in another order, and an unknown one, which is
    // ignored.
    EXPECT_EQ(scores("level", "max=100&span=weekly&other=1").status, 200);
}

// --- achievements ---

TEST_F(ServiceTest, AchievementIncrementsAddUpAndNegativeStepsAreRefused) {
    const Player p = anonymous();
    const Player q = anonymous();
    // Returns the whole reply, so the calls below can check either the new total or the status.
    auto increment = [&](const Player& who, const char* id, const std::string& body) {
        return call("POST", std::string("/v1/achievements/") + id + "/increment", body, who.token);
    };
    EXPECT_EQ(increment(p, "missiles_100", R"({"steps":4})").body["steps"], 4);
    // Zero steps change nothing and simply report the total, so 4, 0 and 1 end at 5.
    EXPECT_EQ(increment(p, "missiles_100", R"({"steps":0})").body["steps"], 4);
    EXPECT_EQ(increment(p, "missiles_100", R"({"steps":1})").body["steps"], 5);
    EXPECT_EQ(increment(p, "jets_50", R"({"steps":0})").body["steps"], 0) << "0 makes the entry";
    // 2147483648 is 2^31, one more than a signed 32-bit number can hold.
    for (const char* body : {R"({"steps":-1})", R"({"steps":0.5})", R"({"steps":"1"})", R"({})",
                             R"({"steps":2147483648})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(increment(p, "missiles_100", body).status, 400);
    }
    EXPECT_EQ(increment(q, "missiles_100", R"({"steps":2})").body["steps"], 2);

    // jets_50 was made later but stands first, so the list is ordered by id. The total of 5 shows
    // that the refused steps added nothing, and that the 2 of the other player stay apart.
    const Reply list = call("GET", "/v1/achievements", "", p.token);
    EXPECT_EQ(list.body, (Json{{"achievements",
                                Json::array({Json{{"id", "jets_50"}, {"steps", 0}},
                                             Json{{"id", "missiles_100"}, {"steps", 5}}})}}));
    EXPECT_EQ(call("GET", "/v1/achievements", "", anonymous().token).body["achievements"],
              Json::array());
}

// --- many callers at once ---

TEST_F(ServiceTest, RequestsFromManyThreadsAtOnceAllCount) {
    const Player p = anonymous();
    // 8 threads with 40 rounds each make 320 increments of one shared entry, where a read and a
    // write that are not one step would lose some.
    constexpr int kThreads = 8, kEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // by reference and lives until the threads are joined.
        threads.emplace_back([&, t] {
            const Player mine = anonymous();
            for (int i = 0; i < kEach; ++i) {
                EXPECT_EQ(call("POST", "/v1/achievements/shared/increment", R"({"steps":1})", p.token)
                              .status,
                          200);
                // The ranges don't overlap: thread 0 posts 0 to 39, thread 7 posts 7000 to 7039.
                // Each player's best is therefore different and known beforehand.
                EXPECT_EQ(post_score(mine, "level", t * 1000 + i).status, 200);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(call("GET", "/v1/achievements", "", p.token).body["achievements"][0]["steps"],
              kThreads * kEach);
    const Reply board = scores("level", "max=100");
    // One row for each thread's own player. The shared player has only achievements and no score,
    // so it is not on the board.
    ASSERT_EQ(board.body["entries"].size(), std::size_t(kThreads));
    // The best of the last thread in its last round: 7 * 1000 + 40 - 1 = 7039.
    EXPECT_EQ(board.body["entries"][0]["score"], (kThreads - 1) * 1000 + kEach - 1);
}

TEST_F(ServiceTest, ANewNameSignedInTwiceAtOnceMakesOneAccount) {
    constexpr int kThreads = 4;
    // Sized before the threads start, so each one writes to its own element and the vector never
    // moves.
    std::vector<std::string> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] { ids[std::size_t(t)] = player_from(sign_in("Zed", "pw")).id; });
    for (auto& t : threads) t.join();
    // One thread creates the account and the others have to find it, so looking up the name and
    // creating it must act as one step.
    for (const auto& id : ids) EXPECT_EQ(id, ids[0]);
    // If all the sign-ins had failed, the ids would be equal too, all of them empty.
    EXPECT_FALSE(ids[0].empty());
}

// --- the file ---

TEST_F(ServiceTest, EverythingSurvivesReopeningTheFile) {
    const Player anon = anonymous();
    const Player bob = player_from(sign_in("Bob", "pw"));
    ASSERT_EQ(put_save(bob, "MySaveFile", "kept").status, 200);
    ASSERT_EQ(post_score(bob, "level", 12).status, 200);
    ASSERT_EQ(call("POST", "/v1/achievements/a/increment", R"({"steps":3})", bob.token).status, 200);

    // Closes the service and opens a new one on the same file, so nothing held in memory can
    // answer the checks below.
    open();

    EXPECT_EQ(call("GET", "/v1/accounts/me", "", anon.token).body["name"], anon.name);
    EXPECT_EQ(call("GET", "/v1/saves/MySaveFile", "", bob.token).body["data"], "kept");
    // The weekly record is in the file as well as the all-time one; the clock has not moved, so it
    // is the same week.
    EXPECT_EQ(scores("level", "span=weekly").body["entries"][0]["score"], 12);
    EXPECT_EQ(call("GET", "/v1/achievements", "", bob.token).body["achievements"][0]["steps"], 3);
    // The right password still works and a wrong one still doesn't, so the hash was read back and
    // is really compared.
    EXPECT_EQ(sign_in("Bob", "pw").body["player_id"], bob.id);
    EXPECT_EQ(sign_in("Bob", "nope").status, 401);
}

TEST_F(ServiceTest, AFileThatIsNotTheServicesDatabaseIsRefused) {
    // Closes the fixture's database, because its file is edited directly further down.
    service_.reset();
    std::ofstream(dir_.path() / "text.db") << "this is not a database, only some text that is long "
                                              "enough for SQLite to look at its header";
    EXPECT_THROW(Service{dir_.path() / "text.db"}, std::runtime_error);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.path() / "other.db").c_str(), &db), SQLITE_OK);
    // A valid SQLite file with a table of some other program. Opening it must fail, and not add
    // the service's own tables to it.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THROW(Service{dir_.path() / "other.db"}, std::runtime_error);

    // This is the file the fixture made at the start, so it has a proper meta table and only the
    // version in it becomes strange.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = '99' WHERE key = 'schema_version'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_THROW(Service{file()}, std::runtime_error) << "a newer schema is not read as ours";

    // The service does not create folders; a wrong path is reported instead of starting an empty
    // database in a new place.
    EXPECT_THROW(Service{dir_.path() / "missing-folder" / "x.db"}, std::runtime_error);
    // Built without a clock argument, as are the others in this test, so the clock is optional. A
    // database in memory is accepted too.
    Service memory(":memory:");
    EXPECT_EQ(memory.handle(Request{"POST", "/v1/accounts/anonymous", "", "", "{}"}).status, 200);
}

}  // namespace
