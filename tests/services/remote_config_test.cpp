// Remote configuration: where a fetch's values come from, when its answer is delivered, and the
// file and HTTP sources.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/settings.h"
#include "engine/core/static_reset.h"
#include "services/platform/local_remote_config.h"
#include "services/platform/remote_config.h"
#include "services/platform/service_queue.h"
#include "services/platform/services_core.h"
#include "tests/fixtures/headless.h"
#include "tests/fixtures/service_server.h"

using platform::ConfigOrigin;
using platform::FetchResult;
using platform::LocalRemoteConfig;
using platform::ServiceQueue;

namespace {

// Settings key that set_address() writes. An empty string under it leaves the client without an
// address of its own, so a fetch goes to the game-services core instead.
constexpr const char* kAddress = "services.remote_config_url";

class RemoteConfigTest : public ::testing::Test {
protected:
    // The order matters: statics are reset before anything is installed, the data folder is set
    // before a client can use its cache file, and the core exists before the client that asks it.
    // The subscription belongs to this one client, so a test that installs another must reassign
    // rc_ and subscribe again to go on collecting results.
    void SetUp() override {
        eng::StaticReset::reset_all();
        eng::Settings::instance().clear_for_test();
        eng::paths::set_data_dir(dir_.path());
        core_ = &platform::install_local_services_core();
        rc_ = &LocalRemoteConfig::install();
        rc_->subscribe_fetch_completed([this](const FetchResult& r) { results_.push_back(r); });
    }
    void TearDown() override {
        eng::Settings::instance().clear_for_test();
        eng::StaticReset::reset_all();  // the clients go before their folder does
    }

    // Puts the core straight into the initialised and signed-in state, without the queued
    // completions that initialize() and sign_in_anonymously() would need a pump for.
    void sign_in() { core_->set_state(true, true); }
    void pump(int n = 1) {
        for (int i = 0; i < n; ++i) ServiceQueue::instance().pump();
    }
    // Pumps until a result arrives (HTTP transfers take real time), at most ~10 s.
    bool pump_until_result(std::size_t count = 1) {
        // The size is checked again after the pump so that no sleep follows the awaited result.
        // Running out of rounds returns false rather than failing here, which is why callers wrap
        // the call in ASSERT_TRUE before they index results_.
        for (int i = 0; i < 10000 && results_.size() < count; ++i) {
            pump();
            if (results_.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return results_.size() >= count;
    }
    // Binary mode keeps the text byte for byte. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is handed out.
    std::filesystem::path write_file(const std::string& name, const std::string& text) {
        auto p = dir_.path() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    void set_address(const std::string& address) {
        eng::Settings::instance().set_for_test(kAddress, eng::Json(address));
    }

    // Members are destroyed after TearDown() has run, so the folder still exists while reset_all()
    // takes the clients down.
    testing_support::TempDir dir_;
    platform::LocalServicesCore* core_ = nullptr;
    // Points at the installed client without owning it. Each install() replaces that client, so
    // the pointer has to be taken anew from its return value.
    LocalRemoteConfig* rc_ = nullptr;
    // Results in order of delivery, appended by the handler while a pump runs. Tests that fetch in
    // a loop clear it first, so that index 0 is the current case.
    std::vector<FetchResult> results_;
};

// --- origin of the values ---

struct OriginCase {
    const char* name;
    // The first two go to set_state() together; offline is separate, through set_offline(), so a
    // core can be signed in and offline at once.
    bool initialised, signed_in, offline;
    bool server_answers;  // else the read fails
    bool cache_present;
    ConfigOrigin expected;
};

// Runs each row as its own small session. Remote needs an initialised, signed-in, online core and
// a successful read; if any of these is absent, the answer is Cached when a cache file exists and
// Default when it doesn't.
TEST_F(RemoteConfigTest, OriginIsRemoteOnlyForAServerReadBySignedInOnlineCore) {
    const OriginCase cases[] = {
        {"uninitialised core", false, false, false, true, false, ConfigOrigin::Default},
        {"signed out", true, false, false, true, false, ConfigOrigin::Default},
        {"offline", true, true, true, true, false, ConfigOrigin::Default},
        {"server answers", true, true, false, true, false, ConfigOrigin::Remote},
        {"read fails", true, true, false, false, false, ConfigOrigin::Default},
        {"read fails with cache", true, true, false, false, true, ConfigOrigin::Cached},
        {"signed out with cache", true, false, false, true, true, ConfigOrigin::Cached},
        {"offline with cache", true, true, true, true, true, ConfigOrigin::Cached},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache file outlives a client. Without this removal the "server answers" row would
        // leave its values behind, and "read fails" after it would come out as Cached instead of
        // Default.
        std::filesystem::remove(LocalRemoteConfig::cache_file());
        rc_ = &LocalRemoteConfig::install();
        results_.clear();
        rc_->subscribe_fetch_completed([this](const FetchResult& r) { results_.push_back(r); });
        // Seeding takes a real successful fetch, so the core is signed in and online here whatever
        // the row says. The row's own state is applied only afterwards.
        if (c.cache_present) {
            // A previous run's server values.
            core_->set_state(true, true);
            core_->set_offline(false);
            rc_->script_document({{"isWinter", true}, {"tag", "cached"}});
            rc_->fetch();
            pump();
            // Makes sure the seeding fetch was answered before its client is replaced; a replaced
            // client would deliver nothing.
            ASSERT_EQ(results_.size(), 1u);
            rc_ = &LocalRemoteConfig::install();  // a new run: memory cache gone
            results_.clear();
            rc_->subscribe_fetch_completed([this](const FetchResult& r) { results_.push_back(r); });
        }
        core_->set_state(c.initialised, c.signed_in);
        core_->set_offline(c.offline);
        if (c.server_answers) {
            // The tag differs from the seeded "cached" one, so the text alone shows which document
            // answered.
            rc_->script_document({{"isWinter", true}, {"tag", "server"}});
        } else {
            rc_->script_failure("no route");
        }
        rc_->fetch();
        pump();
        ASSERT_EQ(results_.size(), 1u);
        const FetchResult& r = results_[0];
        EXPECT_EQ(r.origin, c.expected);
        // Values and error are independent: a Cached result carries both usable values and the
        // reason the read failed. An empty error goes with Remote only.
        switch (c.expected) {
            case ConfigOrigin::Remote:
                EXPECT_TRUE(r.error.empty());
                EXPECT_EQ(r.config.get_string("tag"), "server");
                break;
            case ConfigOrigin::Cached:
                EXPECT_FALSE(r.error.empty());
                EXPECT_EQ(r.config.get_string("tag"), "cached");
                break;
            case ConfigOrigin::Default:
                EXPECT_FALSE(r.error.empty());
                EXPECT_TRUE(r.config.empty());
                EXPECT_FALSE(r.config.get_bool("isWinter", false));
                break;
        }
        // The client's getters follow the last result.
        EXPECT_EQ(rc_->get_string("tag", "none"), r.config.get_string("tag", "none"));
    }
}

// Both fetches are made before the single pump, yet the first still gets the document. A script
// therefore applies to the fetches that come after it, and changing it does not alter one already
// asked.
TEST_F(RemoteConfigTest, FailureAfterServerValuesAnswersWithThemAsCached) {
    sign_in();
    rc_->script_document({{"isWinter", true}});
    rc_->fetch();
    rc_->script_failure("timeout");
    rc_->fetch();
    pump();
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_EQ(results_[0].origin, ConfigOrigin::Remote);
    EXPECT_EQ(results_[1].origin, ConfigOrigin::Cached);
    EXPECT_EQ(results_[1].error, "timeout");
    EXPECT_TRUE(results_[1].config.get_bool("isWinter"));
}

// The array is valid JSON but has no keys to look up, so it counts as a failed read. No server
// values came earlier in this test, hence Default rather than Cached.
TEST_F(RemoteConfigTest, AnswerThatIsNoObjectIsAFailure) {
    sign_in();
    rc_->script_document(eng::Json::array({1, 2}));
    rc_->fetch();
    pump();
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0].origin, ConfigOrigin::Default);
}

// --- delivery ---

TEST_F(RemoteConfigTest, ResultsArriveOnlyFromThePumpAfterTheLatency) {
    sign_in();
    rc_->script_document({{"k", 1}});
    rc_->fetch();
    EXPECT_TRUE(results_.empty()) << "never inside the call that asked";
    pump();
    EXPECT_EQ(results_.size(), 1u);

    // With a latency of 3, three pumps pass without an answer and the fourth delivers it. With the
    // initial latency, the first pump after the fetch was enough.
    rc_->set_latency_frames(3);
    rc_->fetch();
    pump(3);
    // Still the one result of the first fetch; the second fetch shows up only in in_flight().
    EXPECT_EQ(results_.size(), 1u);
    EXPECT_EQ(rc_->in_flight(), 1u);
    pump();
    EXPECT_EQ(results_.size(), 2u);
    EXPECT_EQ(rc_->in_flight(), 0u);
}

// Fetches made before the same pump are not merged: two fetches give each of the two subscribers
// two results. After the unsubscribe, the third fetch reaches the fixture's handler alone, so the
// counts part at 3 and 2.
TEST_F(RemoteConfigTest, EveryFetchReachesEverySubscriberOnce) {
    sign_in();
    rc_->script_document({{"k", 1}});
    int second = 0;
    auto id = rc_->subscribe_fetch_completed([&](const FetchResult&) { ++second; });
    rc_->fetch();
    rc_->fetch();
    pump();
    EXPECT_EQ(results_.size(), 2u);
    EXPECT_EQ(second, 2);
    rc_->unsubscribe(id);
    rc_->fetch();
    pump();
    EXPECT_EQ(results_.size(), 3u);
    EXPECT_EQ(second, 2);
}

// Changing the subscriber list or starting a fetch from inside a handler must not disturb the
// delivery under way. The removed handler is skipped even in the round that was already running,
// and the nested fetch is answered one pump later.
TEST_F(RemoteConfigTest, HandlersMayUnsubscribeAndFetchWhileHearingAResult) {
    sign_in();
    rc_->script_document({{"k", 1}});
    // Captured by reference because the first handler is created before this id is known. It is
    // assigned below, before the pump that runs the handler. On the second result the id is
    // already gone, so unsubscribe() has to accept that too.
    platform::RemoteConfig::Subscription later = 0;
    int later_calls = 0, first_calls = 0;
    rc_->subscribe_fetch_completed([&](const FetchResult&) {
        ++first_calls;
        rc_->unsubscribe(later);  // removed before its turn
        if (first_calls == 1) rc_->fetch();  // answered by the next pump, not now
    });
    later = rc_->subscribe_fetch_completed([&](const FetchResult&) { ++later_calls; });
    rc_->fetch();
    pump();
    EXPECT_EQ(first_calls, 1);
    EXPECT_EQ(later_calls, 0);
    pump();
    EXPECT_EQ(first_calls, 2);
}

// Calls are recorded at once, with no sign-in and no pump. A fetch without attributes is recorded
// with empty objects, not nulls.
TEST_F(RemoteConfigTest, RecordsItsCallsWithTheirAttributes) {
    rc_->fetch();
    rc_->fetch(eng::Json{{"user", 1}}, eng::Json::object());
    ASSERT_EQ(rc_->fetch_calls().size(), 2u);
    EXPECT_EQ(rc_->fetch_calls()[0].user_attributes, eng::Json::object());
    EXPECT_EQ(rc_->fetch_calls()[0].app_attributes, eng::Json::object());
    EXPECT_EQ(rc_->fetch_calls()[1].user_attributes["user"], 1);
}

// The latency keeps the fetch open when its client is replaced. Five pumps are more than the three
// it would have needed, and only the old client's handler writes to results_, so an empty list
// shows that the transfer went with its client.
TEST_F(RemoteConfigTest, ReplacedClientDeliversNothingAndDropsItsTransfers) {
    sign_in();
    rc_->script_document({{"k", 1}});
    rc_->set_latency_frames(2);
    rc_->fetch();
    rc_ = &LocalRemoteConfig::install();
    pump(5);
    EXPECT_TRUE(results_.empty());
}

// --- typed getters ---

TEST_F(RemoteConfigTest, GettersReturnTheirDefaultForMissingOrMistypedValues) {
    // One key for each conversion case. A whole floating number such as 7.0 reads as the integer
    // 7, while 1500.5 is not truncated and gives the default. Numbers and texts are not converted
    // into each other: "1.2" is no integer and 50 is no string.
    platform::ConfigValues v(std::make_shared<const eng::Json>(eng::Json{
        {"isWinter", true}, {"isDiamondPromo", "TRUE"}, {"flagText", "yes"},
        {"promo_reward_amount", 50}, {"whole", 7.0}, {"USAEnemy_AddedPower", 1500.5},
        {"newGameVersion", "1.2"}, {"big", 1e300}}));
    EXPECT_TRUE(v.get_bool("isWinter"));
    EXPECT_TRUE(v.get_bool("isDiamondPromo"));
    // Asked with both defaults, since a single call could not tell a returned default from a
    // parsed value.
    EXPECT_TRUE(v.get_bool("flagText", true));   // not a boolean text
    EXPECT_FALSE(v.get_bool("flagText", false));
    EXPECT_FALSE(v.get_bool("missing"));
    EXPECT_FALSE(v.get_bool("promo_reward_amount"));  // a number is no boolean
    EXPECT_EQ(v.get_int("promo_reward_amount", -1), 50);
    EXPECT_EQ(v.get_int("whole", -1), 7);
    EXPECT_EQ(v.get_int("USAEnemy_AddedPower", -1), -1);
    EXPECT_EQ(v.get_int("newGameVersion", -1), -1);
    EXPECT_FLOAT_EQ(v.get_float("USAEnemy_AddedPower", -1), 1500.5f);
    EXPECT_FLOAT_EQ(v.get_float("big", -1), -1.0f);  // out of float range
    EXPECT_EQ(v.get_string("newGameVersion", "x"), "1.2");
    EXPECT_EQ(v.get_string("promo_reward_amount", "x"), "x");
    EXPECT_TRUE(v.has_key("whole"));
    EXPECT_FALSE(v.has_key("nothing"));

    // A ConfigValues built without a document behaves like an empty one: getters give their
    // defaults and document() still returns an object, so callers need no null check.
    platform::ConfigValues none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.get_int("promo_reward_amount", 3), 3);
    EXPECT_TRUE(none.document().is_object());
}

TEST(ConfigOrigin, Names) {
    EXPECT_EQ(platform::origin_name(ConfigOrigin::Remote), "remote");
    EXPECT_EQ(platform::origin_name(ConfigOrigin::Cached), "cached");
    EXPECT_EQ(platform::origin_name(ConfigOrigin::Default), "default");
}

// --- the file source ---

TEST_F(RemoteConfigTest, ReadsADocumentFromAFile) {
    sign_in();
    const auto path = write_file("remote.json", R"({"isWinter": true, "promo_code": "SNOW"})");
    for (const std::string& address : {path.string(), "file://" + path.string()}) {
        SCOPED_TRACE(address);
        results_.clear();
        set_address(address);
        rc_->fetch();
        pump();
        ASSERT_EQ(results_.size(), 1u);
        EXPECT_EQ(results_[0].origin, ConfigOrigin::Remote);
        EXPECT_TRUE(results_[0].config.get_bool("isWinter"));
        EXPECT_EQ(rc_->get_string("promo_code"), "SNOW");
    }
}

// Each row must end in Default with an error text. None of them succeeds, so no server values
// build up between rows; a row that did succeed would turn the later ones into Cached.
TEST_F(RemoteConfigTest, BadFileSourcesFallBackToDefaults) {
    sign_in();
    struct Case {
        const char* name;
        std::string address;
    };
    const Case cases[] = {
        // The core answers instead, and has no document for that environment.
        {"no address, an environment without a document", ""},
        {"missing file", (dir_.path() / "absent.json").string()},
        {"not json", write_file("bad.json", "{isWinter: yes").string()},
        {"json array", write_file("array.json", "[true]").string()},
        {"empty file", write_file("empty.json", "").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results_.clear();
        set_address(c.address);
        // Matters only for the row with the empty address, where the core is asked. The other rows
        // fail at their own file.
        eng::Settings::instance().set_for_test("services.environment", eng::Json("nowhere"));
        rc_->fetch();
        ASSERT_TRUE(pump_until_result());
        ASSERT_EQ(results_.size(), 1u);
        EXPECT_EQ(results_[0].origin, ConfigOrigin::Default);
        EXPECT_FALSE(results_[0].error.empty());
    }
}

// With no address of its own the client asks the game-services core: in-process it serves the
// game's own file, with a value for every key the game reads.
TEST_F(RemoteConfigTest, WithoutAnAddressTheCoreServesTheGamesOwnDocument) {
    sign_in();
    rc_->fetch();
    EXPECT_TRUE(results_.empty());  // never inside the call
    ASSERT_TRUE(pump_until_result());
    const FetchResult& r = results_[0];
    ASSERT_EQ(r.origin, ConfigOrigin::Remote) << r.error;
    for (const char* key :
         {"isWinter", "newGameVersion", "promo_code", "isDiamondPromo", "promo_reward_amount",
          "USAEnemy_AddedPower", "RussiaEnemy_AddedPower", "IsraelEnemy_AddedPower",
          "ChinaEnemy_AddedPower", "UkraineEnemy_AddedPower", "DPRKEnemy_AddedPower",
          "IranEnemy_AddedPower", "combatReportText"})
        EXPECT_TRUE(r.config.has_key(key)) << key;
    EXPECT_EQ(r.config.get_string("promo_code"), "Null");
    // Compared with the setting rather than a fixed text, so the document's version has to move
    // together with the game's.
    EXPECT_EQ(r.config.get_string("newGameVersion"), eng::Settings::instance().get_string("version_text"));
    // The default passed is true, so a false result proves that the key is present and holds
    // false.
    EXPECT_FALSE(r.config.get_bool("isWinter", true));
    EXPECT_FALSE(r.config.get_string("combatReportText").empty());

    // An environment setting that is no name never reaches the core.
    results_.clear();
    eng::Settings::instance().set_for_test("services.environment", eng::Json("../production"));
    rc_->fetch();
    pump();
    ASSERT_EQ(results_.size(), 1u);
    // Rules out Remote only: the first fetch of this test has already brought server values, which
    // may answer as Cached.
    EXPECT_NE(results_[0].origin, ConfigOrigin::Remote);
}

// Carries values from one client to the next through the cache file alone, as the new client
// starts with no values in memory.
TEST_F(RemoteConfigTest, ServerValuesOutliveTheRunAsTheCache) {
    sign_in();
    set_address(write_file("remote.json", R"({"newGameVersion": "2.0"})").string());
    rc_->fetch();
    pump();
    ASSERT_TRUE(std::filesystem::exists(LocalRemoteConfig::cache_file()));

    rc_ = &LocalRemoteConfig::install();
    results_.clear();
    rc_->subscribe_fetch_completed([this](const FetchResult& r) { results_.push_back(r); });
    // The address still names a readable file, so without this the second fetch would read it and
    // answer Remote.
    core_->set_offline(true);
    rc_->fetch();
    pump();
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0].origin, ConfigOrigin::Cached);
    EXPECT_EQ(results_[0].config.get_string("newGameVersion"), "2.0");
}

// --- the HTTP source ---

// The game-services server the settings name serves the document of the environment set; an
// address of the client's own still wins.
TEST_F(RemoteConfigTest, TheNamedServerAnswersByEnvironmentUnlessAnAddressWins) {
    // The top-level keys are environment names, each holding a whole document of its own.
    const auto environments = write_file("environments.json", R"({
        "production": {"promo_code": "SPRING", "isWinter": true},
        "staging": {"promo_code": "TRIAL"}})");
    testing_support::ServiceServer server(
        testing_support::ServiceServer::Flags{{"--config", environments.string()}});
    ASSERT_TRUE(server.running());
    eng::Settings::instance().set_for_test("services.game_services_url", eng::Json(server.url()));
    sign_in();
    struct Case {
        const char* environment;  // nullptr: the default
        const char* address;      // the client's own, nullptr: none
        ConfigOrigin origin;
        const char* code;
    };
    // The path object stays alive for the whole test because the table below keeps a bare pointer
    // into its text.
    const auto own = write_file("own.json", R"({"promo_code": "OWN"})");
    // The rows build on each other and must keep this order. The third gets "TRIAL" only because
    // the second fetched it just before; asked first, it would have no server values to fall back
    // on.
    const Case cases[] = {
        {nullptr, nullptr, ConfigOrigin::Remote, "SPRING"},
        {"staging", nullptr, ConfigOrigin::Remote, "TRIAL"},
        {"nowhere", nullptr, ConfigOrigin::Cached, "TRIAL"},  // 404: the last server values
        {"staging", own.c_str(), ConfigOrigin::Remote, "OWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment ? c.environment : "(default)");
        results_.clear();
        // A null environment leaves the setting as it is, which means the default only as long as
        // no earlier row has set one.
        if (c.environment)
            eng::Settings::instance().set_for_test("services.environment", eng::Json(c.environment));
        // Written on each pass so that an address from one row cannot carry over to the next; the
        // empty text turns it off.
        set_address(c.address ? c.address : "");
        rc_->fetch();
        ASSERT_TRUE(pump_until_result());
        EXPECT_EQ(results_[0].origin, c.origin) << results_[0].error;
        EXPECT_EQ(results_[0].config.get_string("promo_code"), c.code);
    }
}

// Adds a local HTTP server on its own thread, with one route for each kind of answer. The base
// fixture is set up first and torn down last, and the client's transfers are ended before the
// server stops.
class RemoteConfigHttpTest : public RemoteConfigTest {
protected:
    void SetUp() override {
        RemoteConfigTest::SetUp();
        server_.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"isWinter": true, "promo_reward_amount": 25})", "application/json");
        });
        // The body is a valid document on purpose, so only the status can tell the client to
        // reject it.
        server_.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content(R"({"isWinter": true})", "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>maintenance</html>", "text/html");
        });
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks the server's thread until a test or TearDown() sets the promise. The limit of
            // five seconds keeps a request from hanging for good if neither does.
            release_.wait_for(std::chrono::seconds(5));
            res.set_content(R"({"held": true})", "application/json");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/config");
        });
        server_.Get("/counted", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("{}", "application/json");
        });
        // The system picks a free port, and binding here, before the thread starts, makes the
        // number known to url() at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the thread is listening, so that neither a request nor TearDown()'s stop()
        // comes before the server runs.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Frees a handler still waiting in /held, which stop() and join() would otherwise have to
        // wait for. A promise accepts only one value and throws on a second, so a test that sets
        // it must put a new one in its place.
        release_promise_.set_value();
        // Ends any transfer still open before the server goes.
        platform::install_remote_config(nullptr);
        server_.stop();
        // The thread was never started if binding failed in SetUp(), since TearDown() runs even
        // then; joining it in that state would throw.
        if (thread_.joinable()) thread_.join();
        RemoteConfigTest::TearDown();
    }
    std::string url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because the server's threads increment it while the test's thread reads it.
    std::atomic<int> hits_{0};
    std::promise<void> release_promise_;
    // Shared so that several requests can wait on the same release. It is initialised from
    // release_promise_, which must therefore be declared before it.
    std::shared_future<void> release_ = release_promise_.get_future().share();
};

TEST_F(RemoteConfigHttpTest, ServerDocumentArrivesAsRemote) {
    sign_in();
    // "/moved" redirects to "/config", so the client has to follow it to end with the same values.
    for (const char* path : {"/config", "/moved"}) {
        SCOPED_TRACE(path);
        results_.clear();
        set_address(url(path));
        rc_->fetch();
        ASSERT_TRUE(pump_until_result());
        EXPECT_EQ(results_[0].origin, ConfigOrigin::Remote) << results_[0].error;
        EXPECT_TRUE(results_[0].config.get_bool("isWinter"));
        EXPECT_EQ(results_[0].config.get_int("promo_reward_amount"), 25);
    }
}

TEST_F(RemoteConfigHttpTest, ErrorAnswersAreNoConfiguration) {
    sign_in();
    struct Case {
        const char* path;
        const char* error_part;
    };
    // Each row names a piece of text that the error must contain, so the log tells a bad status
    // from a body that cannot be parsed.
    const Case cases[] = {
        {"/busy", "503"},  // a complete answer, but an error status
        {"/missing", "404"},
        {"/garbage", "JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        results_.clear();
        set_address(url(c.path));
        rc_->fetch();
        ASSERT_TRUE(pump_until_result());
        EXPECT_EQ(results_[0].origin, ConfigOrigin::Default);
        EXPECT_NE(results_[0].error.find(c.error_part), std::string::npos) << results_[0].error;
        // The 503 body says isWinter is true; reading false shows that nothing of a rejected
        // answer reached the getters.
        EXPECT_FALSE(rc_->get_bool("isWinter"));
    }
}

TEST_F(RemoteConfigHttpTest, RefusedConnectionIsAFailure) {
    sign_in();
    const int closed_port = testing_support::unused_port();
    // Built by hand because url() would give the port of the running server.
    set_address("http://127.0.0.1:" + std::to_string(closed_port) + "/config");
    rc_->fetch();
    ASSERT_TRUE(pump_until_result());
    EXPECT_EQ(results_[0].origin, ConfigOrigin::Default);
}

TEST_F(RemoteConfigHttpTest, ASlowServerNeverHoldsUpTheFrame) {
    sign_in();
    set_address(url("/held"));
    rc_->fetch();
    // Were a pump to wait for the answer, the held request would end it with a result here.
    pump(20);
    EXPECT_TRUE(results_.empty());
    // The request is still open, so the empty list means that the answer is pending rather than
    // lost.
    EXPECT_EQ(rc_->in_flight(), 1u);
    release_promise_.set_value();
    release_promise_ = std::promise<void>();  // TearDown releases a fresh one
    ASSERT_TRUE(pump_until_result());
    EXPECT_EQ(results_[0].origin, ConfigOrigin::Remote) << results_[0].error;
    EXPECT_TRUE(results_[0].config.get_bool("held"));
}

// Signed in is the only condition lacking here. The route would answer with a valid empty
// document, so the hit counter shows that no request was sent, beyond what the origin tells.
TEST_F(RemoteConfigHttpTest, SignedOutClientNeverAsksTheServer) {
    core_->set_state(true, false);
    set_address(url("/counted"));
    rc_->fetch();
    ASSERT_TRUE(pump_until_result());
    EXPECT_EQ(results_[0].origin, ConfigOrigin::Default);
    EXPECT_EQ(hits_.load(), 0);
}

// --- the services core ---

TEST_F(RemoteConfigTest, CoreSignsInOnlyWhenInitialisedAndOnline) {
    std::vector<std::pair<std::string, bool>> done;
    // Asked before initialize(), so it is refused even though both completions arrive in the same
    // pump. They come in the order of the calls.
    core_->sign_in_anonymously([&](bool ok) { done.emplace_back("early sign-in", ok); });
    core_->initialize([&](bool ok) { done.emplace_back("initialise", ok); });
    EXPECT_TRUE(done.empty()) << "completions wait for the pump";
    pump();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0], std::make_pair(std::string("early sign-in"), false));
    EXPECT_EQ(done[1], std::make_pair(std::string("initialise"), true));
    EXPECT_TRUE(core_->is_initialized());
    EXPECT_FALSE(core_->is_signed_in());

    core_->set_offline(true);
    core_->sign_in_anonymously([&](bool ok) { done.emplace_back("offline sign-in", ok); });
    pump();
    EXPECT_FALSE(done.back().second);
    core_->set_offline(false);
    core_->sign_in_anonymously([&](bool ok) { done.emplace_back("sign-in", ok); });
    pump();
    EXPECT_TRUE(done.back().second);
    EXPECT_TRUE(core_->is_signed_in());
    // Refused calls are listed too, in the order they were made: the early and the offline sign-in
    // both appear.
    EXPECT_EQ(core_->calls(), (std::vector<std::string>{"sign_in_anonymously", "initialize",
                                                         "sign_in_anonymously",
                                                         "sign_in_anonymously"}));
}

// The completion outlives the core that queued it. It still reports true to its caller, but must
// not mark whichever core is installed by then as initialised.
TEST_F(RemoteConfigTest, CoreReplacedBeforeItsCompletionIsLeftAlone) {
    bool called = false;
    core_->initialize([&](bool ok) { called = ok; });
    core_ = &platform::install_local_services_core();
    pump();
    EXPECT_TRUE(called);  // the caller still hears its answer
    EXPECT_FALSE(core_->is_initialized());  // the new core was not touched
}

// --- the queue ---

TEST(ServiceQueue, CallbacksQueuedWhilePumpingWaitForTheNextPump) {
    auto& q = ServiceQueue::instance();
    // The queue is one shared instance and this test has no fixture to reset it, so callbacks left
    // over from elsewhere are dropped first.
    q.clear();
    std::vector<int> order;
    // The first callback queues the third while the pump runs. The second was already waiting, so
    // the first pump gives 1, 2 and the next one adds 3. A callback that posts itself again thus
    // runs once per pump instead of looping inside one.
    q.post([&] {
        order.push_back(1);
        q.post([&] { order.push_back(3); });
    });
    q.post([&] { order.push_back(2); });
    q.pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    q.pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.pending(), 0u);
}

TEST(ServiceQueue, PollerMayRemoveItselfWhilePolled) {
    auto& q = ServiceQueue::instance();
    int runs = 0;
    // Declared before the poller that captures it by reference; it receives the real id when
    // add_poller() returns, before any pump runs the poller. The removal also matters beyond the
    // test, as the poller refers to local variables.
    platform::ServiceQueue::PollerId id = 0;
    id = q.add_poller([&] {
        ++runs;
        q.remove_poller(id);
    });
    q.pump();
    q.pump();
    EXPECT_EQ(runs, 1);
}

class ServiceQueueWorldTest : public testing_support::HeadlessTest {};

TEST_F(ServiceQueueWorldTest, AttachedWorldPumpsOncePerFrame) {
    auto& q = ServiceQueue::instance();
    q.clear();
    ServiceQueue::attach(world());
    // pumps() is a running total, so only the difference over the steps is compared. Three frames
    // give three pumps, while the posted callback runs in one of them and is then gone.
    const auto before = q.pumps();
    int ran = 0;
    q.post([&] { ++ran; });
    step(3);
    EXPECT_EQ(q.pumps() - before, 3u);
    EXPECT_EQ(ran, 1);
}

}  // namespace
