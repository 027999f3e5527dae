// The game-services client: the account kept in the data folder, saved games, scores and
// achievements over the in-process core and over HTTP, the scripting hooks, and the platform's
// screens driven through the UI.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "services/platform/game_services_client.h"
#include "services/platform/service_queue.h"
#include "services/platform/service_transport.h"
#include "scenes/kit/scene_kit.h"
#include "services/platform/ui/platform_screens.h"
#include "tests/fixtures/headless.h"
#include "tests/fixtures/service_server.h"

using platform::DataSource;
using platform::ConflictResolutionStrategy;
using platform::GameServicesClient;
using platform::LeaderboardScoreData;
using platform::LeaderboardTimeSpan;
using platform::SavedGameMetadata;
using platform::SavedGameRequestStatus;
using platform::ServiceQueue;
using platform::SignInStatus;
using Kind = GameServicesClient::CallKind;
namespace names = platform::screen_names;

namespace {

// Builds the vector from the view's iterator range, so each char becomes one byte with its bits
// unchanged and no terminator is added: "{}" gives two bytes, and a letter outside ASCII gives its
// full UTF-8 sequence.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Turns the callback interface of the client into blocking helpers: each one sends a request, runs
// frames until the handler fires, and returns what the handler got. A test can then read as a
// plain sequence of calls, with the answers still travelling through the pump.
class GameServicesTest : public testing_support::HeadlessTest {
protected:
    // The base goes first because the client works on the data folder of the running test.
    // install() puts the new client in the global slot and returns it; the fixture keeps only a
    // pointer.
    void SetUp() override {
        HeadlessTest::SetUp();
        client_ = &GameServicesClient::install();
    }
    void TearDown() override {
        platform::install_game_services(nullptr);  // the worker goes before the folder
        HeadlessTest::TearDown();
    }

    // Follows client_, so it is valid only while that client is installed. A test that installs
    // another one must assign client_ again before calling this.
    GameServicesClient& client() { return *client_; }

    // Runs frames until pred() holds (the core answers from its own thread), at most ~10 s.
    template <class Pred>
    bool wait_for(Pred pred) {
        // Each round tests first, then runs one frame and sleeps 1 ms, so a condition that already
        // holds costs no frame. The sleep gives the core's thread time to work; without it the
        // rounds could run out before a slow answer.
        for (int i = 0; i < 10000; ++i) {
            if (pred()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last round ends with a step, so the condition gets one more look before the wait
        // counts as failed.
        return pred();
    }

    // A wait that runs out is recorded by the EXPECT and also returns InternalError. The EXPECT
    // matters for tests that script InternalError themselves: the fallback alone would look like
    // the answer they want.
    SignInStatus sign_in() {
        std::optional<SignInStatus> got;
        client().authenticate([&](SignInStatus s) { got = s; });
        EXPECT_TRUE(wait_for([&] { return got.has_value(); }));
        return got.value_or(SignInStatus::InternalError);
    }

    // The handler copies both status and metadata into the optional, so the pair outlives the
    // callback. On a timeout the caller gets InternalError with default metadata, which later
    // steps can still take apart.
    std::pair<SavedGameRequestStatus, SavedGameMetadata> open(const std::string& name) {
        std::optional<std::pair<SavedGameRequestStatus, SavedGameMetadata>> got;
        client().open_with_automatic_conflict_resolution(
            name, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseMostRecentlySaved,
            [&](SavedGameRequestStatus s, const SavedGameMetadata& m) { got.emplace(s, m); });
        EXPECT_TRUE(wait_for([&] { return got.has_value(); }));
        return got.value_or(std::make_pair(SavedGameRequestStatus::InternalError, SavedGameMetadata{}));
    }

    std::pair<SavedGameRequestStatus, std::vector<std::uint8_t>> read(const SavedGameMetadata& m) {
        std::optional<std::pair<SavedGameRequestStatus, std::vector<std::uint8_t>>> got;
        client().read_binary_data(m, [&](SavedGameRequestStatus s, const std::vector<std::uint8_t>& d) {
            got.emplace(s, d);
        });
        EXPECT_TRUE(wait_for([&] { return got.has_value(); }));
        return got.value_or(std::make_pair(SavedGameRequestStatus::InternalError,
                                           std::vector<std::uint8_t>{}));
    }

    // Every commit made here carries the same description, and SavedGameRoundTrip compares against
    // that exact text. Change both together.
    std::pair<SavedGameRequestStatus, SavedGameMetadata> commit(const SavedGameMetadata& m,
                                                                std::vector<std::uint8_t> data) {
        std::optional<std::pair<SavedGameRequestStatus, SavedGameMetadata>> got;
        client().commit_update(m, {"My Save File Description"}, std::move(data),
                               [&](SavedGameRequestStatus s, const SavedGameMetadata& meta) {
                                   got.emplace(s, meta);
                               });
        EXPECT_TRUE(wait_for([&] { return got.has_value(); }));
        return got.value_or(std::make_pair(SavedGameRequestStatus::InternalError, SavedGameMetadata{}));
    }

    // Serves the calls that answer with a plain bool. The caller passes a lambda that receives the
    // client and the handler to hand on, so one helper covers both report_score and
    // increment_achievement. A timeout returns false, the same value as a refusal, but also fails
    // the EXPECT.
    bool done(std::function<void(GameServicesClient&, platform::GameServices::DoneHandler)> call) {
        std::optional<bool> got;
        call(client(), [&](bool ok) { got = ok; });
        EXPECT_TRUE(wait_for([&] { return got.has_value(); }));
        return got.value_or(false);
    }

    std::pair<SavedGameRequestStatus, LeaderboardScoreData> scores(const std::string& board,
                                                                   LeaderboardTimeSpan span) {
        std::optional<std::pair<SavedGameRequestStatus, LeaderboardScoreData>> got;
        client().load_scores(board, span, 10,
                             [&](SavedGameRequestStatus s, const LeaderboardScoreData& d) {
                                 got.emplace(s, d);
                             });
        EXPECT_TRUE(wait_for([&] { return got.has_value(); }));
        return got.value_or(std::make_pair(SavedGameRequestStatus::InternalError, LeaderboardScoreData{}));
    }

    // Reads the token from disk rather than from the client, so tests see what a later launch
    // would find. A file that can't be read as JSON gives an empty string, and so does one without
    // a token.
    std::string stored_token() {
        eng::Json j;
        if (!eng::read_json_file(GameServicesClient::account_file(), j)) return {};
        return eng::read_string(j, "token", "");
    }

    // Not owned: the installed client belongs to the global slot, and replacing or removing it
    // ends the life of the one pointed to here.
    GameServicesClient* client_ = nullptr;
};

// --- the account ---

TEST_F(GameServicesTest, FirstStartMakesAnAccountAndASecondStartIsTheSamePlayer) {
    EXPECT_FALSE(client().is_authenticated());
    EXPECT_EQ(client().user_name(), "");
    // The capture must exist before sign_in(), since it is the lines logged while the account is
    // made that are searched for the token further down.
    eng::log::Capture log;
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    EXPECT_TRUE(client().is_authenticated());
    const std::string player = client().user_id();
    const std::string name = client().user_name();
    EXPECT_FALSE(player.empty());
    EXPECT_FALSE(name.empty());

    const auto file = GameServicesClient::account_file();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and keeps the nine permission bits. 0600 is
    // read and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the token is readable by the user alone";
    const std::string token = stored_token();
    // This has to be an ASSERT: find() with an empty string matches at position 0 of every line,
    // so the log check below would fail for the wrong reason.
    ASSERT_FALSE(token.empty());
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(token), std::string::npos);

    // A fresh launch on the same folder signs in silently as the same player, same token.
    client_ = &GameServicesClient::install();
    // The account file alone signs nobody in. A new client starts signed out and takes up the
    // stored account only when authenticate is called.
    EXPECT_FALSE(client().is_authenticated());
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    EXPECT_EQ(client().user_id(), player);
    EXPECT_EQ(client().user_name(), name);
    EXPECT_EQ(stored_token(), token);
}

// Every damaged form must end in a successful sign-in under a new id, not in an error the player
// can't get past. The first case keeps the real player id next to an unknown token, which shows
// that the id in the file does not bring the old account back.
TEST_F(GameServicesTest, StaleOrDamagedAccountFileMakesANewAccount) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    const std::string first_player = client().user_id();
    struct Case {
        const char* name;
        std::string file_text;
    };
    const Case cases[] = {
        {"token the service does not know",
         R"({"token":"0123456789abcdef","player_id":")" + first_player + R"(","name":"Old"})"},
        {"not JSON", "{token: "},
        {"not an object", "[1,2]"},
        {"token of the wrong type", R"({"token": 42})"},
    };
    // Each round overwrites the good file that the round before left behind, then installs a new
    // client so the damaged text is met as at a launch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the client is installed.
        std::ofstream(GameServicesClient::account_file(), std::ios::trunc) << c.file_text;
        client_ = &GameServicesClient::install();
        ASSERT_EQ(sign_in(), SignInStatus::Success);
        EXPECT_FALSE(client().user_id().empty());
        EXPECT_NE(client().user_id(), first_player);
        EXPECT_NE(stored_token(), "0123456789abcdef");
        EXPECT_FALSE(stored_token().empty());
    }
}

TEST_F(GameServicesTest, SavedGameRoundTrip) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    // None yet: it opens empty, never committed, and reads back no bytes.
    auto [status, meta] = open("MySaveFile");
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_EQ(meta.filename, "MySaveFile");
    // Zero marks a saved game that was never committed. The first commit below must move it above
    // zero.
    EXPECT_EQ(meta.last_modified_ms, 0);
    EXPECT_TRUE(meta.is_open);
    auto [read_status, empty] = read(meta);
    EXPECT_EQ(read_status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(empty.empty());

    // The text holds quotes, backslashes and a letter outside ASCII, so any step on the way that
    // escapes twice, unescapes or re-encodes it changes the bytes and fails the comparison.
    const std::string snapshot = R"({"MyCash":"1500","diamond":12,"name":"Zoë \"Ace\""})";
    auto [commit_status, committed] = commit(meta, bytes(snapshot));
    ASSERT_EQ(commit_status, SavedGameRequestStatus::Success);
    EXPECT_EQ(committed.description, "My Save File Description");
    EXPECT_GT(committed.last_modified_ms, 0);

    auto [again_status, again] = open("MySaveFile");
    ASSERT_EQ(again_status, SavedGameRequestStatus::Success);
    EXPECT_EQ(again.description, "My Save File Description");
    // Opening must report the time of the commit, not the time of the open, so the two values are
    // compared for equality.
    EXPECT_EQ(again.last_modified_ms, committed.last_modified_ms);
    auto [st, data] = read(again);
    EXPECT_EQ(st, SavedGameRequestStatus::Success);
    EXPECT_EQ(std::string(data.begin(), data.end()), snapshot);

    // Another launch of the same account reads the same bytes.
    client_ = &GameServicesClient::install();
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    EXPECT_EQ(read(open("MySaveFile").second).second, bytes(snapshot));
}

// Each case breaks one rule and must give BadInputError. The sign-in comes first because without a
// player the answer would be AuthenticationError, as SavedGamesNeedASignedInPlayer shows.
TEST_F(GameServicesTest, RefusedSavedGameRequestsNeverReachTheService) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    SavedGameMetadata closed;
    closed.filename = "MySaveFile";
    // Opened under a valid name and only then renamed, so the metadata still counts as open. The
    // refusal must therefore come from checking the name again at read time, not from the open
    // flag.
    SavedGameMetadata bad_name = open("MySaveFile").second;
    bad_name.filename = "../accounts/me";
    const SavedGameMetadata good = open("MySaveFile").second;
    struct Case {
        const char* name;
        // Holding each call as a function delays it until the loop, so a failure inside the
        // helpers is reported under the trace with that case's name.
        std::function<SavedGameRequestStatus()> call;
    };
    // The sizes sit right at the limits: 65 letters is one more than the 64 allowed, and data of
    // exactly kMaxBodyBytes is already refused. In the four-byte commit, 0x7B and 0x7D are braces,
    // while 0xFF and 0xFE can't occur in UTF-8.
    const Case cases[] = {
        {"open: a path as name", [&] { return open("../saves/x").first; }},
        {"open: a query in the name", [&] { return open("a?b=c").first; }},
        {"open: empty name", [&] { return open("").first; }},
        {"open: name over 64", [&] { return open(std::string(65, 'a')).first; }},
        {"read: not opened", [&] { return read(closed).first; }},
        {"read: a path as name", [&] { return read(bad_name).first; }},
        {"commit: not opened", [&] { return commit(closed, bytes("{}")).first; }},
        {"commit: bytes that are no text", [&] { return commit(good, {0x7B, 0xFF, 0xFE, 0x7D}).first; }},
        {"commit: over the body bound",
         [&] { return commit(good, std::vector<std::uint8_t>(backend::kMaxBodyBytes, 'a')).first; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), SavedGameRequestStatus::BadInputError);
    }
    // Nothing was written meanwhile.
    EXPECT_TRUE(read(open("MySaveFile").second).second.empty());
}

TEST_F(GameServicesTest, SavedGamesNeedASignedInPlayer) {
    EXPECT_EQ(open("MySaveFile").first, SavedGameRequestStatus::AuthenticationError);
    EXPECT_FALSE(done([](auto& c, auto h) { c.report_score(5, "leaderboard_level", h); }));
}

// --- scores and achievements ---

TEST_F(GameServicesTest, ReportsAnswerWithTheServicesAcceptanceAndScoresLoad) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    EXPECT_TRUE(done([](auto& c, auto h) { c.report_score(120, "leaderboard_level", h); }));
    // A score below the best is still accepted, so the handler gets true for 80 as well as 120.
    // Acceptance says the report arrived, not that the board changed; the loop below finds one row
    // holding 120.
    EXPECT_TRUE(done([](auto& c, auto h) { c.report_score(80, "leaderboard_level", h); }));
    EXPECT_TRUE(done([](auto& c, auto h) { c.increment_achievement("achievement_100", 2, h); }));
    EXPECT_FALSE(done([](auto& c, auto h) { c.increment_achievement("achievement_100", -1, h); }))
        << "the service refuses a negative step";
    EXPECT_FALSE(done([](auto& c, auto h) { c.report_score(1, "no/such board", h); }));

    for (auto span : {LeaderboardTimeSpan::AllTime, LeaderboardTimeSpan::Weekly}) {
        auto [status, data] = scores("leaderboard_level", span);
        ASSERT_EQ(status, SavedGameRequestStatus::Success);
        ASSERT_EQ(data.scores.size(), 1u);
        EXPECT_EQ(data.scores[0].value, 120) << "the best is kept";
        EXPECT_EQ(data.scores[0].rank, 1);
        EXPECT_EQ(data.scores[0].player_id, client().user_id());
        EXPECT_EQ(data.scores[0].user_name, client().user_name());
        // The player's own entry comes apart from the list of rows and is optional, so it is
        // asserted before it is dereferenced.
        ASSERT_TRUE(data.player.has_value());
        EXPECT_EQ(data.player->value, 120);
        // Only the weekly board is checked for a reset time, which must be above zero.
        if (span == LeaderboardTimeSpan::Weekly) {
            EXPECT_GT(data.reset_ms, 0);
        }
    }
    // A board nobody has posted to is a success with no rows and no entry for the player, not an
    // error.
    auto [status, none] = scores("leaderboard_empty", LeaderboardTimeSpan::AllTime);
    EXPECT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(none.scores.empty());
    EXPECT_FALSE(none.player.has_value());
}

// --- scripting and delivery ---

TEST_F(GameServicesTest, OfflineAnswersWithoutTheService) {
    // Set before the first sign-in, so the attempt must fail without leaving an account file. The
    // later sign-in then starts from nothing.
    client().set_offline(true);
    EXPECT_EQ(sign_in(), SignInStatus::NetworkError);
    EXPECT_FALSE(client().is_authenticated());
    EXPECT_FALSE(std::filesystem::exists(GameServicesClient::account_file()));
    client().set_offline(false);
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    // Going offline after signing in gives a different answer: requests report TimeoutError, where
    // the sign-in reported NetworkError. The player stays signed in, otherwise the open would give
    // AuthenticationError.
    client().set_offline(true);
    EXPECT_EQ(open("MySaveFile").first, SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(scores("leaderboard_level", LeaderboardTimeSpan::Weekly).first,
              SavedGameRequestStatus::TimeoutError);
    EXPECT_FALSE(done([](auto& c, auto h) { c.report_score(5, "leaderboard_level", h); }));
    EXPECT_FALSE(done([](auto& c, auto h) { c.increment_achievement("achievement_100", 1, h); }));
    client().set_offline(false);
    // Read once the client is online again: the score of 5 refused above must not have been held
    // back and sent later, so the board has no row.
    EXPECT_TRUE(scores("leaderboard_level", LeaderboardTimeSpan::AllTime).second.scores.empty())
        << "the offline report never arrived";
}

TEST_F(GameServicesTest, ScriptedOutcomesServeTheNextCallOfTheirKindOnly) {
    client().script_sign_in(SignInStatus::InternalError);
    EXPECT_EQ(sign_in(), SignInStatus::InternalError);
    EXPECT_FALSE(client().is_authenticated());
    ASSERT_EQ(sign_in(), SignInStatus::Success);

    // All five outcomes are queued before any call is made, and in a different order from the
    // calls below. Each must wait for its own kind: the open takes TimeoutError even though others
    // are queued, and the second open finds nothing scripted and reaches the core.
    client().script_next(Kind::Open, SavedGameRequestStatus::TimeoutError);
    client().script_next(Kind::Commit, SavedGameRequestStatus::InternalError);
    client().script_next(Kind::Read, SavedGameRequestStatus::AuthenticationError);
    client().script_next(Kind::ReportScore, SavedGameRequestStatus::InternalError);
    client().script_next(Kind::IncrementAchievement, SavedGameRequestStatus::InternalError);
    EXPECT_EQ(open("MySaveFile").first, SavedGameRequestStatus::TimeoutError);
    auto meta = open("MySaveFile");
    EXPECT_EQ(meta.first, SavedGameRequestStatus::Success);
    EXPECT_EQ(commit(meta.second, bytes("{}")).first, SavedGameRequestStatus::InternalError);
    EXPECT_EQ(read(meta.second).first, SavedGameRequestStatus::AuthenticationError);
    // The scripted read failure was used up one line earlier, so this read is answered by the core
    // and shows the true state of the save.
    EXPECT_TRUE(read(meta.second).second.empty()) << "the scripted commit wrote nothing";
    EXPECT_FALSE(done([](auto& c, auto h) { c.report_score(5, "leaderboard_level", h); }));
    EXPECT_TRUE(done([](auto& c, auto h) { c.report_score(5, "leaderboard_level", h); }));
    EXPECT_FALSE(done([](auto& c, auto h) { c.increment_achievement("achievement_100", 1, h); }));
    EXPECT_TRUE(done([](auto& c, auto h) { c.increment_achievement("achievement_100", 1, h); }));

    client().script_sign_in(SignInStatus::NetworkError);
    std::optional<SignInStatus> manual;
    client().manually_authenticate([&](SignInStatus s) { manual = s; });
    // Checked straight after the call, before any frame runs, while the scripted answer is still
    // on its way.
    EXPECT_EQ(client().sign_in_panel(), nullptr) << "a scripted sign-in opens no panel";
    ASSERT_TRUE(wait_for([&] { return manual.has_value(); }));
    EXPECT_EQ(*manual, SignInStatus::NetworkError);

    // calls() records scripted calls and real ones alike, in the order they were made. The indices
    // below count from that order: 0 and 1 are sign-ins, 2 and 3 opens, 4 the commit of "{}" (2
    // bytes), 7 the first score of 5. A call added anywhere above shifts them.
    std::vector<std::pair<Kind, std::string>> kinds;
    for (const auto& c : client().calls()) kinds.emplace_back(c.kind, c.target);
    const std::vector<std::pair<Kind, std::string>> expected = {
        {Kind::Authenticate, ""}, {Kind::Authenticate, ""},
        {Kind::Open, "MySaveFile"}, {Kind::Open, "MySaveFile"},
        {Kind::Commit, "MySaveFile"}, {Kind::Read, "MySaveFile"}, {Kind::Read, "MySaveFile"},
        {Kind::ReportScore, "leaderboard_level"}, {Kind::ReportScore, "leaderboard_level"},
        {Kind::IncrementAchievement, "achievement_100"},
        {Kind::IncrementAchievement, "achievement_100"}, {Kind::ManuallyAuthenticate, ""}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(client().calls()[4].value, 2) << "bytes committed";
    EXPECT_EQ(client().calls()[7].value, 5) << "the score";
}

// Pumps the queue by hand instead of running frames, so the number of pumps between question and
// answer is exact.
TEST_F(GameServicesTest, EveryAnswerComesFromThePumpAfterTheLatency) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    auto& q = ServiceQueue::instance();
    // With a latency of 3, a request made at pump count N stays unanswered through N+1, N+2 and
    // N+3 and is delivered in N+4. The handler already reads N+4, so the count goes up before
    // handlers run.
    client().set_latency_frames(3);
    // A scripted answer is known at once and still waits for its pumps.
    client().script_next(Kind::Open, SavedGameRequestStatus::InternalError);
    std::optional<std::uint64_t> answered_at;
    const std::uint64_t asked_at = q.pumps();
    client().open_with_automatic_conflict_resolution(
        "MySaveFile", DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseMostRecentlySaved,
        [&](SavedGameRequestStatus, const SavedGameMetadata&) { answered_at = q.pumps(); });
    EXPECT_FALSE(answered_at) << "never inside the call";
    q.pump();
    q.pump();
    q.pump();
    EXPECT_FALSE(answered_at);
    // Still counted after three pumps: a request is in flight until its answer is delivered, even
    // when that answer was known from the start.
    EXPECT_EQ(client().in_flight(), 1u);
    q.pump();
    ASSERT_TRUE(answered_at);
    EXPECT_EQ(*answered_at, asked_at + 4);

    // The core's answers too: none inside a call, each from a later pump.
    client().set_latency_frames(0);
    // note() counts every answer, and counts it again in inside if it comes while one of the four
    // requests is still being made. Zero for inside with four answers proves that no handler ran
    // within a call, even at latency 0.
    int inside = 0, answered = 0;
    bool calling = false;
    auto note = [&] {
        if (calling) ++inside;
        ++answered;
    };
    calling = true;
    client().authenticate([&](SignInStatus) { note(); });
    client().report_score(9, "leaderboard_level", [&](bool) { note(); });
    client().increment_achievement("achievement_100", 1, [&](bool) { note(); });
    client().load_scores("leaderboard_level", LeaderboardTimeSpan::AllTime, 5,
                         [&](SavedGameRequestStatus, const LeaderboardScoreData&) { note(); });
    calling = false;
    EXPECT_EQ(answered, 0);
    ASSERT_TRUE(wait_for([&] { return answered == 4; }));
    EXPECT_EQ(inside, 0);
}

// In lockstep the pump itself waits for the core, so a single pump is enough and wait_for is not
// used. Tests that count frames depend on this, since otherwise the core's speed would decide
// which pump delivers.
TEST_F(GameServicesTest, InLockstepTheCoreAnswersInThePumpAfterEachCall) {
    platform::set_service_lockstep(true);
    auto& q = ServiceQueue::instance();
    std::optional<SignInStatus> status;
    const std::uint64_t asked_at = q.pumps();
    client().authenticate([&](SignInStatus s) { status = s; });
    // The first start makes its account: answered in the next pump, however slow the core.
    q.pump();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, SignInStatus::Success);
    EXPECT_EQ(q.pumps(), asked_at + 1);

    std::optional<bool> reported;
    client().report_score(9, "leaderboard_level", [&](bool ok) { reported = ok; });
    q.pump();
    ASSERT_TRUE(reported);
    EXPECT_TRUE(*reported);
}

// Handlers capture locals of their caller, so an answer that arrives after its client is gone must
// be dropped. The first half covers requests waiting on the core and one held back by latency; the
// second covers a client removed from inside a handler.
TEST_F(GameServicesTest, ClientDestroyedWithRequestsInFlightCallsNoHandler) {
    int calls = 0;
    client().authenticate([&](SignInStatus) { ++calls; });
    client().report_score(1, "leaderboard_level", [&](bool) { ++calls; });
    client().set_latency_frames(2);
    client().script_next(Kind::Open, SavedGameRequestStatus::InternalError);
    client().open_with_automatic_conflict_resolution(
        "MySaveFile", DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseMostRecentlySaved,
        [&](SavedGameRequestStatus, const SavedGameMetadata&) { ++calls; });
    client_ = &GameServicesClient::install();
    // Ten frames are well past the latency of 2, so the scripted open would have been delivered by
    // now if it had survived its client.
    step(10);
    EXPECT_EQ(calls, 0);

    // A handler may let its own client go while others of the same pump wait (the latency makes
    // both due together).
    client().set_latency_frames(200);
    // After this handler runs client_ no longer points to a live client, so the rest of the test
    // looks only at calls. A final count of 1 means the sign-in was answered and the score report,
    // due in the same pump, was dropped.
    client().authenticate([&](SignInStatus) {
        ++calls;
        platform::install_game_services(nullptr);
    });
    client().script_next(Kind::ReportScore, SavedGameRequestStatus::InternalError);
    client().report_score(1, "leaderboard_level", [&](bool) { ++calls; });
    ASSERT_TRUE(wait_for([&] { return calls > 0; }));
    step(5);
    EXPECT_EQ(calls, 1);
}

// --- the sign-in panel ---

constexpr int kBlankScene = 900;

// Works the panel as a player does, by tapping fields and buttons and typing, and reads the
// outcome from result_ and from the message shown.
class SignInPanelTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        // A scene of its own: nothing else there asks the services.
        world().scenes().add(kBlankScene, "blank",
                             [](eng::World& w) { scenes::kit::main_camera(w, {0, 0, 0, 1}); });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to look
        // for the panel in a scene that didn't load.
        ASSERT_TRUE(load_scene(kBlankScene));
        step();
    }
    // The ASSERTs here return only from this helper, which is why it is void; the test that called
    // it goes on. The tap goes to the middle of the field: with x = 100 and w = 40 it lands at
    // 120.
    void type_into(std::string_view field, std::string_view text) {
        eng::GameObject* f = world().find(field);
        ASSERT_NE(f, nullptr) << field;
        eng::Rect r = f->get_component<eng::UiRect>()->screen_rect();
        tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        step();
        // Queued text names no field, so focus is confirmed before typing. Each input gets its own
        // step, because the tap has to be handled before the text arrives.
        ASSERT_TRUE(f->get_component<eng::InputField>()->is_focused()) << field;
        world().input().queue_text(text);
        step();
    }
    // Returns an empty string while the message object is absent, so it can be polled in wait_for.
    std::string message() {
        eng::GameObject* m = world().find(names::kMessage);
        return m ? m->get_component<eng::Text>()->text() : std::string();
    }
    // Returns after one frame without waiting for an answer, which comes only when the player
    // finishes or cancels. The handler writes to a member because it fires long after this helper
    // has returned.
    void open_panel() {
        client().manually_authenticate([this](SignInStatus s) { result_ = s; });
        step();
    }
    std::optional<SignInStatus> result_;
};

TEST_F(SignInPanelTest, NewNameCreatesTheAccountAndAWrongPasswordKeepsThePanel) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);  // the anonymous account of a first start
    const std::string anonymous = client().user_id();

    open_panel();
    ASSERT_NE(client().sign_in_panel(), nullptr);
    type_into(names::kAccountName, "Ace Pilot");
    type_into(names::kPassword, "s3cret");
    // Six stars stand for the six letters of "s3cret", and the bar at the end is the caret of the
    // field, which still has focus.
    EXPECT_EQ(world().find("Stars")->get_component<eng::Text>()->text(), "******|")
        << "the password is never drawn";
    ASSERT_TRUE(click_button(names::kSignIn));
    ASSERT_TRUE(wait_for([&] { return result_.has_value(); }));
    EXPECT_EQ(*result_, SignInStatus::Success);
    EXPECT_EQ(client().user_name(), "Ace Pilot");
    // Naming the account attaches the name to the anonymous one already signed in. A different id
    // here would mean the player lost saves and scores by signing in.
    EXPECT_EQ(client().user_id(), anonymous) << "the new name keeps what was played";
    step();
    EXPECT_EQ(client().sign_in_panel(), nullptr);
    EXPECT_EQ(world().find(names::kSignIn), nullptr);

    // The wrong password for a known name: an error, the panel stays, nothing is answered.
    result_.reset();
    // result_ was cleared just before. Left alone, it would still hold the earlier Success, and
    // the check that nothing was answered would fail.
    open_panel();
    type_into(names::kAccountName, "Ace Pilot");
    type_into(names::kPassword, "guess");
    ASSERT_TRUE(click_button(names::kSignIn));
    ASSERT_TRUE(wait_for([&] { return message() == "Wrong password for this account."; }))
        << message();
    // The message is already visible, so these extra frames give an answer sent by mistake time to
    // arrive before result_ is checked.
    step(5);
    EXPECT_FALSE(result_);
    EXPECT_NE(client().sign_in_panel(), nullptr);
    EXPECT_TRUE(client().is_authenticated()) << "a refused attempt signs nobody out";

    // Empty fields are refused before asking.
    world().find(names::kPassword)->get_component<eng::InputField>()->set_text("");
    // Compared with its own earlier value rather than with zero, so the check holds whether or not
    // the sign-in still open on the panel counts as in flight.
    const auto calls_before = client().in_flight();
    ASSERT_TRUE(click_button(names::kSignIn));
    step();
    EXPECT_EQ(message(), "Enter an account name and a password.");
    EXPECT_EQ(client().in_flight(), calls_before);

    ASSERT_TRUE(click_button(names::kCancel));
    ASSERT_TRUE(wait_for([&] { return result_.has_value(); }));
    // The handler given when the panel opened gets its one answer here, after a refused attempt
    // and an empty one. Canceling leaves the earlier sign-in in place, as the name check shows.
    EXPECT_EQ(*result_, SignInStatus::Canceled);
    EXPECT_EQ(client().user_name(), "Ace Pilot");
    step();
    EXPECT_EQ(client().sign_in_panel(), nullptr);
}

TEST_F(SignInPanelTest, PanelGoneWithItsSceneAnswersCanceled) {
    open_panel();
    ASSERT_NE(client().sign_in_panel(), nullptr);
    // Loading the scene again destroys its objects, the panel among them, with no button pressed.
    // The waiting handler must still be answered, or its caller would wait forever.
    ASSERT_TRUE(load_scene(kBlankScene));
    ASSERT_TRUE(wait_for([&] { return result_.has_value(); }));
    EXPECT_EQ(*result_, SignInStatus::Canceled);
    EXPECT_FALSE(client().is_authenticated());
}

TEST_F(SignInPanelTest, OfflinePanelAnswersNetworkErrorWithoutOpening) {
    client().set_offline(true);
    open_panel();
    EXPECT_EQ(client().sign_in_panel(), nullptr);
    ASSERT_TRUE(wait_for([&] { return result_.has_value(); }));
    EXPECT_EQ(*result_, SignInStatus::NetworkError);
}

// --- the achievements and leaderboards screens ---

TEST_F(SignInPanelTest, ScreensListTheAccountsStepsAndBoardsAndCloseWithTheirButton) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    EXPECT_TRUE(done([](auto& c, auto h) { c.increment_achievement("achievement_100_jets", 3, h); }));
    EXPECT_TRUE(done([](auto& c, auto h) { c.increment_achievement("achievement_100_jets", 1, h); }));
    EXPECT_TRUE(done([](auto& c, auto h) { c.report_score(4321, "leaderboard_missiles", h); }));

    // A null root gives an empty list, so shows() is simply false for a screen that is not there,
    // and both can be used while polling.
    auto texts_under = [&](eng::GameObject* root) {
        std::vector<std::string> out;
        if (!root) return out;
        for (eng::Text* t : root->get_components_in_children<eng::Text>())
            out.push_back(t->text());
        return out;
    };
    auto shows = [&](eng::GameObject* root, const std::string& text) {
        auto all = texts_under(root);
        return std::find(all.begin(), all.end(), text) != all.end();
    };

    client().show_achievements_ui();
    eng::GameObject* screen = client().achievements_screen();
    ASSERT_NE(screen, nullptr);
    // No frame has run since the call, so the placeholder must be there as soon as the screen is
    // created, before the core can have answered.
    EXPECT_TRUE(shows(screen, "Loading..."));
    ASSERT_TRUE(wait_for([&] { return shows(screen, "achievement_100_jets"); }));
    // The two increments of 3 and 1 add up to 4, which shows that the screen lists the account's
    // total and not the last step reported.
    EXPECT_TRUE(shows(screen, "Steps: 4"));
    ASSERT_TRUE(click_button(names::kClose));
    step(2);
    EXPECT_EQ(client().achievements_screen(), nullptr);

    client().show_leaderboard_ui();
    // The pointer is taken anew because the achievements screen it held has been closed and
    // destroyed.
    screen = client().leaderboards_screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(wait_for([&] { return shows(screen, "leaderboard_missiles"); }));
    EXPECT_TRUE(shows(screen, "4321"));
    EXPECT_TRUE(shows(screen, client().user_name()));
    ASSERT_TRUE(click_button(names::kClose));
    step(2);
    EXPECT_EQ(client().leaderboards_screen(), nullptr);

    // A player with nothing posted, and one not signed in, are told so.
    client_ = &GameServicesClient::install(platform::make_in_process_transport(":memory:"));
    // This client was never asked to sign in, so the screen must open and show the prompt instead
    // of boards. It is fetched again on each poll rather than held.
    client().show_leaderboard_ui();
    ASSERT_TRUE(wait_for([&] { return shows(client().leaderboards_screen(),
                                            "Sign in to the game services first."); }));
}

// --- over HTTP ---

// The core behind a small HTTP server, as air-defence-services serves it.
class GameServicesHttpTest : public GameServicesTest {
protected:
    // Calls the headless base directly and skips the SetUp of GameServicesTest, because that would
    // install a client before the server's address is in the settings.
    void SetUp() override {
        HeadlessTest::SetUp();
        service_ = std::make_unique<backend::Service>(":memory:");
        // Translates each HTTP request into the core's own request type and its response back, so
        // the client is tested over a real socket against the same service logic. It runs on the
        // server's threads, not on the test's.
        auto route = [this](const httplib::Request& req, httplib::Response& res) {
            // Only paths under /v1/saves can be made to fail, so sign-in keeps working while a
            // status is scripted. Zero means no failure is scripted.
            if (fail_status_ && req.path.starts_with("/v1/saves")) {
                res.status = fail_status_;
                res.set_content(R"({"error":"scripted"})", "application/json");
                return;
            }
            backend::Request r;
            r.method = req.method;
            r.path = req.path;
            std::string query;
            // Joins the parsed parameters back into one string, with "&" before every pair but the
            // first: a=1 and b=2 become "a=1&b=2".
            for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
            r.query = query;
            const std::string auth = req.get_header_value("Authorization");
            // "Bearer " is seven characters long, so "Bearer abc" gives the token "abc". With
            // another scheme or no header the token stays empty and the request is not counted.
            if (auth.starts_with("Bearer ")) r.token = auth.substr(7);
            if (!r.token.empty()) ++with_token_;
            r.body = req.body;
            backend::Response out = service_->handle(r);
            res.status = out.status;
            res.set_content(out.body, "application/json");
        };
        server_.Get(".*", route);
        server_.Post(".*", route);
        server_.Put(".*", route);
        server_.set_keep_alive_max_count(1);  // a stop never waits on an idle connection
        // Binding comes before the thread starts, so the port the system chose is known here and
        // can go into the settings. A failed bind gives no positive port and ends the setup.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits up to about 5 s for the listening thread to come up, so the first request and any
        // early stop() meet a server that is running.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The address ends in a slash here, while UnreachableServiceAnswersNetworkAndTimeoutErrors
        // sets it without one. The client has to build the same paths from both.
        eng::Settings::instance().set_for_test("services.game_services_url",
                                               eng::Json("http://127.0.0.1:" + std::to_string(port_) + "/"));
        client_ = &GameServicesClient::install();
    }
    // The client goes first, so nothing is still sending when the server stops. The thread is
    // joined only if joinable, because one test stops the server and joins it itself.
    void TearDown() override {
        platform::install_game_services(nullptr);
        server_.stop();
        if (thread_.joinable()) thread_.join();
        eng::Settings::instance().clear_for_test();
        HeadlessTest::TearDown();
    }

    std::unique_ptr<backend::Service> service_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Both counters are shared between the test's thread and the server's threads, hence atomic.
    std::atomic<int> fail_status_{0};
    std::atomic<int> with_token_{0};
};

TEST_F(GameServicesHttpTest, SignsInAndSavesThroughTheServerWithItsToken) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    const std::string player = client().user_id();
    auto [status, meta] = open("MySaveFile");
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    ASSERT_EQ(commit(meta, bytes(R"({"MyCash":"10"})")).first, SavedGameRequestStatus::Success);
    EXPECT_EQ(read(open("MySaveFile").second).second, bytes(R"({"MyCash":"10"})"));
    // Four saved-game calls have been made by now: open, commit, open and read. It is a lower
    // bound because sign-in may send requests with a token too.
    EXPECT_GE(with_token_.load(), 4) << "every account call carries the bearer token";

    client_ = &GameServicesClient::install();
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    EXPECT_EQ(client().user_id(), player);
}

TEST_F(GameServicesHttpTest, ServiceStatusesMapToRequestStatuses) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    // Opened before any status is scripted, since open itself would fail afterwards and leave no
    // metadata to commit with.
    const SavedGameMetadata meta = open("MySaveFile").second;
    struct Case {
        int status;
        SavedGameRequestStatus expected;
    };
    const Case cases[] = {
        {401, SavedGameRequestStatus::AuthenticationError},
        {400, SavedGameRequestStatus::BadInputError},
        {413, SavedGameRequestStatus::BadInputError},
        {404, SavedGameRequestStatus::InternalError},  // a commit finds its endpoint or fails
        {500, SavedGameRequestStatus::InternalError},
        {503, SavedGameRequestStatus::InternalError},
    };
    // All cases run on one signed-in client. The 401 comes first and later cases still expect
    // other errors, so a refused token on one request must not sign the player out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        fail_status_ = c.status;
        EXPECT_EQ(commit(meta, bytes("{}")).first, c.expected);
        // Open is left out for 404 because a save that does not exist yet is a normal result
        // there: it opens empty, as SavedGameRoundTrip shows. For a commit the same status is an
        // error.
        if (c.status != 404) {
            EXPECT_EQ(open("MySaveFile").first, c.expected);
        }
    }
}

TEST_F(GameServicesHttpTest, UnreachableServiceAnswersNetworkAndTimeoutErrors) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    const SavedGameMetadata meta = open("MySaveFile").second;
    const std::string token = stored_token();
    eng::Settings::instance().set_for_test(
        "services.game_services_url", eng::Json("http://127.0.0.1:" + std::to_string(testing_support::unused_port())));
    client_ = &GameServicesClient::install();
    // Nothing listens on the unused port, so sign-in fails. Unlike a token the service does not
    // know, this must not replace the account: the file has to keep its token for the next start.
    EXPECT_EQ(sign_in(), SignInStatus::NetworkError);
    EXPECT_FALSE(client().is_authenticated());
    EXPECT_EQ(stored_token(), token) << "a failed sign-in keeps the account";

    // Signed in, then the service goes away.
    eng::Settings::instance().set_for_test(
        "services.game_services_url", eng::Json("http://127.0.0.1:" + std::to_string(port_)));
    client_ = &GameServicesClient::install();
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    // Stopped and joined here, so the port is closed before the next request is made. The client
    // is already signed in, so these requests give TimeoutError where the failed sign-in above
    // gave NetworkError.
    server_.stop();
    thread_.join();
    EXPECT_EQ(open("MySaveFile").first, SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(commit(meta, bytes("{}")).first, SavedGameRequestStatus::TimeoutError);
    EXPECT_FALSE(done([](auto& c, auto h) { c.report_score(5, "leaderboard_level", h); }));
}

// --- against air-defence-services itself ---

class GameServicesServerTest : public GameServicesTest {
protected:
    // As in the HTTP fixture, the base SetUp of GameServicesTest is skipped so that the address is
    // set before the client is installed. The server is a member and already exists here; the
    // ASSERT stops the test if it is not running.
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(server_.running());
        eng::Settings::instance().set_for_test("services.game_services_url", eng::Json(server_.url()));
        client_ = &GameServicesClient::install();
    }
    void TearDown() override {
        platform::install_game_services(nullptr);
        eng::Settings::instance().clear_for_test();
        HeadlessTest::TearDown();
    }
    // Built with the fixture and destroyed after TearDown, so the server outlives the client that
    // talks to it.
    testing_support::ServiceServer server_;
};

TEST_F(GameServicesServerTest, CloudSaveOutlivesACrashOfTheServer) {
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    const std::string player = client().user_id();
    auto meta = open("MySaveFile").second;
    ASSERT_EQ(commit(meta, bytes(R"({"MyCash":"700"})")).first, SavedGameRequestStatus::Success);

    // The kill follows directly on the successful commit, with no orderly stop between. What the
    // service answered with Success must already be stored by then.
    server_.kill();
    EXPECT_EQ(open("MySaveFile").first, SavedGameRequestStatus::TimeoutError);
    client_ = &GameServicesClient::install();
    EXPECT_EQ(sign_in(), SignInStatus::NetworkError);

    ASSERT_TRUE(server_.restart());
    // The address is read again after the restart instead of relying on the old one, and a new
    // client is installed to pick it up.
    eng::Settings::instance().set_for_test("services.game_services_url", eng::Json(server_.url()));
    client_ = &GameServicesClient::install();
    ASSERT_EQ(sign_in(), SignInStatus::Success);
    // The id can match only if both sides kept their part: the client its token in the account
    // file, and the server the account that token belongs to.
    EXPECT_EQ(client().user_id(), player) << "the token kept in the data folder still holds";
    EXPECT_EQ(read(open("MySaveFile").second).second, bytes(R"({"MyCash":"700"})"));
}

}  // namespace
