// The wallet on a screen: the one-time move of old int cash, drawing what is stored, and the
// remote winter flag.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "battle/wallet/gmaster.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "services/platform/local_remote_config.h"
#include "services/platform/service_queue.h"
#include "services/platform/services_core.h"
#include "tests/engine/base/hostile_json.h"
#include "tests/fixtures/headless.h"

namespace {

class WalletTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        core_ = &platform::install_local_services_core();
        rc_ = &platform::LocalRemoteConfig::install();
        platform::ServiceQueue::attach(world());
    }

    // A wallet screen: the wallet and its two labels.
    Gmaster& add_wallet() {
        auto& cash_obj = world().create("CashText");
        cash_label_ = &cash_obj.add_component<eng::Text>();
        auto& diamond_obj = world().create("DiamondText");
        diamond_label_ = &diamond_obj.add_component<eng::Text>();
        wallet_obj_ = &world().create("Wallet");
        auto& g = wallet_obj_->add_component<Gmaster>();
        g.Gcashtext = cash_label_;
        g.diamondText = diamond_label_;
        return g;
    }
    // Starts again on a profile that holds nothing, as a new install would.
    void fresh_profile() {
        eng::prefs().close();
        for (const auto& e : std::filesystem::directory_iterator(data_dir())) {
            if (e.path().filename().string().starts_with("profile."))
                std::filesystem::remove(e.path());
        }
        restart();
        Gmaster::launch_values.reset();  // a new install starts with an empty wallet
    }
    std::string cash_shown() const { return cash_label_->text(); }
    std::string diamonds_shown() const { return diamond_label_->text(); }

    platform::LocalServicesCore* core_ = nullptr;
    platform::LocalRemoteConfig* rc_ = nullptr;
    eng::GameObject* wallet_obj_ = nullptr;
    eng::Text* cash_label_ = nullptr;
    eng::Text* diamond_label_ = nullptr;
};

// --- the one-time cash move ---

TEST_F(WalletTest, OldIntCashMovesToTextOnce) {
    eng::prefs().set_int("MyCash", 5000);
    add_wallet();
    step();
    EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), "5000");
    EXPECT_EQ(eng::prefs().get_int("IsCashStorageMoved", 0), 1);
    EXPECT_EQ(cash_shown(), "5,000");
    EXPECT_EQ(Gmaster::cash.value(), 5000);

    // A later wallet (next screen, next launch) leaves the moved cash alone.
    restart();
    platform::ServiceQueue::attach(world());
    Gmaster::launch_values.reset();  // the wallet as the next launch starts it
    add_wallet();
    step();
    EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), "5000");
    EXPECT_EQ(cash_shown(), "5,000");
}

// With no old cash to move, the move still runs and leaves "0" and the flag behind, so later
// launches find the text form in place.
TEST_F(WalletTest, FreshInstallStoresZeroAndTheFlag) {
    add_wallet();
    step();
    EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), "0");
    EXPECT_EQ(eng::prefs().get_int("IsCashStorageMoved", 0), 1);
    EXPECT_EQ(cash_shown(), "0");
    EXPECT_EQ(diamonds_shown(), "0");
}

// A battle paid before any wallet screen ran stores the text form with no flag yet: the move
// finds no int to move and must keep that text, readable or not, as it is.
TEST_F(WalletTest, CashAlreadyStoredAsTextIsNotMoved) {
    for (const char* stored : {"45100", "5000000000", "1500.5", "abc"}) {
        SCOPED_TRACE(stored);
        fresh_profile();
        eng::prefs().set_string("MyCash", stored);
        add_wallet();
        step();
        EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), stored);
        EXPECT_EQ(eng::prefs().get_int("IsCashStorageMoved", 0), 1);
        EXPECT_EQ(Gmaster::cash, eng::Money::parse(stored));
    }
}

TEST_F(WalletTest, OldIntCashBeyondThirtyTwoBitsMovesWhole) {
    eng::prefs().set_int64("MyCash", 6000000000LL);
    add_wallet();
    step();
    EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), "6000000000");
    EXPECT_EQ(cash_shown(), "6,000,000,000");
}

TEST_F(WalletTest, MoveOnlyWhenTheFlagIsExactlyOne) {
    // A flag of 2 is no stored true: the move runs (and stores the flag properly).
    eng::prefs().set_int("IsCashStorageMoved", 2);
    eng::prefs().set_int("MyCash", 300);
    add_wallet();
    step();
    EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), "300");
    EXPECT_EQ(eng::prefs().get_int("IsCashStorageMoved", 0), 1);
}

// --- reading and drawing what is stored ---

struct CashCase {
    const char* stored;
    std::int64_t cash;
    const char* shown;
};

TEST_F(WalletTest, StoredCashTextsReadAndShow) {
    const CashCase cases[] = {
        {"125000", 125000, "125,000"},
        {"5000000000", 5000000000LL, "5,000,000,000"},  // beyond 32 bits, exact
        {"9223372036854775807", INT64_MAX, "9,223,372,036,854,775,807"},
        {"1500.5", 1500, "1,500"},  // a decimal number: the fraction is dropped
        {"+1500", 1500, "1,500"},
        {" 250\n", 250, "250"},
        {"0007", 7, "7"},
        {"-300", -300, "-300"},
        {"abc", 0, "0"},
        {"", 0, "0"},
        {"1,000", 0, "0"},
        {"1e5", 0, "0"},
        {"99999999999999999999", 0, "0"},  // overflow
    };
    eng::prefs().set_int("IsCashStorageMoved", 1);
    add_wallet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        eng::prefs().set_string("MyCash", c.stored);
        step();
        EXPECT_EQ(Gmaster::cash.value(), c.cash);
        EXPECT_EQ(Gmaster::cashAsString, c.stored);
        EXPECT_EQ(cash_shown(), c.shown);
        // An unreadable text stays as it is until a payment overwrites it.
        EXPECT_EQ(eng::prefs().get_string("MyCash", "none"), c.stored);
    }
}

TEST_F(WalletTest, EveryFrameShowsWhatWasLastStored) {
    add_wallet();
    step();
    // The store is written behind the wallet's back. One frame is enough for it to show, since the
    // wallet rereads the store rather than trusting its own copy.
    eng::prefs().set_string("MyCash", "777");
    eng::prefs().set_int("diamond", 1234);
    step();
    EXPECT_EQ(cash_shown(), "777");
    EXPECT_EQ(diamonds_shown(), "1,234");
    EXPECT_EQ(Gmaster::diamond, 1234);

    // A payer changes the class-wide cash and stores it at once.
    Gmaster::CashToDecimal();
    // Rereading first makes the sum start from the stored 777, giving 4,000,000,777, which no
    // longer fits 32 bits.
    Gmaster::cash = Gmaster::cash + eng::Money(4000000000LL);
    // Storing must come before the next frame, because that frame rereads the store and would
    // replace the new sum with the old 777.
    Gmaster::StoreCash();
    EXPECT_EQ(eng::prefs().get_string("MyCash", ""), "4000000777");
    step();
    EXPECT_EQ(cash_shown(), "4,000,000,777");

    // A label wired later is filled at once, even though the value did not change.
    auto& late = world().create("LateLabel").add_component<eng::Text>();
    // Redrawing only when the value changes would leave this label empty.
    wallet_obj_->get_component<Gmaster>()->Gcashtext = &late;
    step();
    EXPECT_EQ(late.text(), "4,000,000,777");
}

TEST_F(WalletTest, WalletWithoutLabelsStillKeepsTheValues) {
    eng::prefs().set_string("MyCash", "42");
    eng::prefs().set_int("IsCashStorageMoved", 1);
    eng::prefs().set_int("diamond", 9);
    // Both label references stay empty here, so drawing has to be skipped while reading goes on.
    world().create("Wallet").add_component<Gmaster>();
    step();
    EXPECT_EQ(Gmaster::cash.value(), 42);
    EXPECT_EQ(Gmaster::diamond, 9);
}

TEST_F(WalletTest, CashToDecimalRereadsWithoutAWalletOnScreen) {
    eng::prefs().set_string("MyCash", "31");
    // A static call that needs no wallet object, so code on other screens can refresh the cash
    // before changing it.
    Gmaster::CashToDecimal();
    EXPECT_EQ(Gmaster::cash.value(), 31);
    eng::prefs().set_string("MyCash", "junk");
    Gmaster::CashToDecimal();
    EXPECT_EQ(Gmaster::cash.value(), 0);
    EXPECT_EQ(Gmaster::cashAsString, "junk");
}

// --- the remote winter flag ---

TEST_F(WalletTest, WinterFlagFromTheServerTurnsWinterOn) {
    // The second argument is the signed-in state. Without it the fetch falls back to defaults and
    // the flag below would be ignored.
    core_->set_state(true, true);
    rc_->script_document({{"isWinter", true}});
    add_wallet();
    ASSERT_EQ(rc_->fetch_calls().size(), 1u) << "the wallet asks for a fetch when created";
    EXPECT_EQ(rc_->fetch_calls()[0].user_attributes, eng::Json::object());
    EXPECT_EQ(rc_->fetch_calls()[0].app_attributes, eng::Json::object());
    // The answer is delivered during a later frame, so code that creates a wallet cannot rely on
    // the flag right away.
    EXPECT_FALSE(Gmaster::isWinter) << "nothing is answered inside the request";
    step();
    EXPECT_TRUE(Gmaster::isWinter);
}

TEST_F(WalletTest, WinterFlagFromAServedFile) {
    const auto path = data_dir() / "remote.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // wallet asks for it.
    std::ofstream(path) << R"({"isWinter": true})";
    eng::Settings::instance().set_for_test("services.remote_config_url", eng::Json(path.string()));
    core_->set_state(true, true);
    add_wallet();
    step();
    EXPECT_TRUE(Gmaster::isWinter);
}

// The document and its cache come from outside: one built to overflow the stack or to stall the
// parse is refused like any document that is not JSON, and the summer look stays.
TEST_F(WalletTest, HostileConfigurationDocumentsAreRefused) {
    const auto path = data_dir() / "remote.json";
    eng::Settings::instance().set_for_test("services.remote_config_url", eng::Json(path.string()));
    core_->set_state(true, true);
    for (const std::string& text :
         {"{\"isWinter\": true, \"x\": " + eng::test::deep_arrays(200000) + "}",
          "{\"isWinter\": true, \"x\": " + eng::test::wide_object(60000) + "}"}) {
        std::ofstream(path, std::ios::trunc) << text;
        rc_ = &platform::LocalRemoteConfig::install();
        std::vector<platform::ConfigOrigin> heard;
        rc_->subscribe_fetch_completed(
            [&](const platform::FetchResult& r) { heard.push_back(r.origin); });
        eng::log::Capture capture;
        auto& obj = world().create("Wallet");
        obj.add_component<Gmaster>();
        step();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], platform::ConfigOrigin::Default);
        EXPECT_TRUE(capture.contains(eng::log::Level::Warning, "not usable JSON"));
        EXPECT_FALSE(Gmaster::isWinter);
        world().destroy(obj);
        step();
    }

    // A cache left that way is no cache.
    std::ofstream(platform::LocalRemoteConfig::cache_file(), std::ios::trunc)
        << "{\"isWinter\": true, \"x\": " << eng::test::deep_objects(200000) << "}";
    rc_ = &platform::LocalRemoteConfig::install();
    std::vector<platform::ConfigOrigin> heard;
    rc_->subscribe_fetch_completed(
        [&](const platform::FetchResult& r) { heard.push_back(r.origin); });
    core_->set_offline(true);
    world().create("Wallet").add_component<Gmaster>();
    step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], platform::ConfigOrigin::Default);
    EXPECT_FALSE(Gmaster::isWinter);
}

// The service state for one fetch and the origin its result must report.
struct OriginCase {
    const char* name;
    bool signed_in, offline, fails;
    platform::ConfigOrigin origin;
};

TEST_F(WalletTest, ValuesThatDidNotComeFromTheServerAreIgnored) {
    const OriginCase cases[] = {
        {"signed out: defaults", false, false, false, platform::ConfigOrigin::Default},
        {"offline: cache", true, true, false, platform::ConfigOrigin::Cached},
        {"failed read: cache", true, false, true, platform::ConfigOrigin::Cached},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier run's server said winter, so the cache holds true.
        std::ofstream(platform::LocalRemoteConfig::cache_file()) << R"({"isWinter": true})";
        // Signed out with no cache file, the built-in defaults are all that is left to answer
        // with.
        if (c.origin == platform::ConfigOrigin::Default)
            std::filesystem::remove(platform::LocalRemoteConfig::cache_file());
        // A new instance per case, installed once the cache file is in its final state, drops the
        // subscribers and fetches of the case before. rc_ must be updated with it.
        rc_ = &platform::LocalRemoteConfig::install();
        std::vector<platform::ConfigOrigin> heard;
        rc_->subscribe_fetch_completed(
            [&](const platform::FetchResult& r) { heard.push_back(r.origin); });
        core_->set_state(true, c.signed_in);
        core_->set_offline(c.offline);
        if (c.fails) {
            rc_->script_failure("timeout");
        } else {
            // The server's document says winter in these rows as well, so a wallet that looked at
            // the value without its origin would have something to pick up.
            rc_->script_document({{"isWinter", true}});
        }
        Gmaster::isWinter = false;
        auto& obj = world().create("Wallet");
        obj.add_component<Gmaster>();
        step();
        // Proves that an answer did arrive. Otherwise the flag could be false simply because
        // nothing was delivered.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.origin);
        EXPECT_FALSE(Gmaster::isWinter);
        // Removes this case's wallet, so it cannot react to the next case's fetch.
        world().destroy(obj);
        step();
    }
}

TEST_F(WalletTest, WinterStaysWhenALaterFetchFails) {
    core_->set_state(true, true);
    rc_->script_document({{"isWinter", true}});
    add_wallet();
    step();
    ASSERT_TRUE(Gmaster::isWinter);
    // The next screen's wallet asks again; the network is gone.
    core_->set_offline(true);
    // The second wallet's fetch is not answered by the server, and such a result neither sets nor
    // clears the shared flag.
    world().create("Wallet2").add_component<Gmaster>();
    step();
    EXPECT_TRUE(Gmaster::isWinter);
}

TEST_F(WalletTest, WalletGoneBeforeTheAnswerIsLeftAlone) {
    core_->set_state(true, true);
    rc_->script_document({{"isWinter", true}});
    // Five frames of delay leave room to destroy the wallet while its request is still pending.
    rc_->set_latency_frames(5);
    add_wallet();
    step();
    EXPECT_EQ(rc_->subscribers(), 1u);
    world().destroy(*wallet_obj_);
    step();
    // Destroying the wallet must end its subscription, or the late answer would call into an
    // object that no longer exists.
    EXPECT_EQ(rc_->subscribers(), 0u);
    // Ten frames outlast the five of delay, so the request completes with nobody listening and the
    // flag stays false.
    step(10);
    EXPECT_FALSE(Gmaster::isWinter);
    EXPECT_EQ(rc_->in_flight(), 0u);
}

TEST_F(WalletTest, ClonedWalletSubscribesOnItsOwn) {
    core_->set_state(true, true);
    rc_->script_document({{"isWinter", false}});
    auto& tmpl = world().create_template("WalletTemplate");
    tmpl.add_component<Gmaster>();
    EXPECT_EQ(rc_->subscribers(), 0u) << "a template never wakes";
    // Each copy wakes by itself, so two copies make two subscriptions and two fetches. Nothing is
    // inherited from the template.
    auto& a = world().instantiate(tmpl);
    auto& b = world().instantiate(tmpl);
    step();
    EXPECT_EQ(rc_->subscribers(), 2u);
    EXPECT_EQ(rc_->fetch_calls().size(), 2u);
    // Destroying the copies one at a time shows that each removes its own subscription and leaves
    // the other's in place.
    world().destroy(a);
    step();
    EXPECT_EQ(rc_->subscribers(), 1u);
    world().destroy(b);
    step();
    EXPECT_EQ(rc_->subscribers(), 0u);
}

}  // namespace
