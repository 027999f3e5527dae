// The game's own ad network as a client: results through the ServiceQueue after the scripted
// latency, the house ad's reward and close, and the consent flow with its form.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/world.h"
#include "game/profile.h"
#include "services/ads/ad_panels.h"
#include "services/ads/gdpr_script.h"
#include "services/ads/local_ad_network.h"
#include "services/platform/service_queue.h"
#include "tests/fixtures/headless.h"

namespace {

using platform::ConsentStatus;
using platform::LocalAdNetwork;

// The tests here talk to the network directly, without a manager in between, so they see the raw
// order of answers and events.
class AdsNetwork : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        net = &LocalAdNetwork::install();
    }

    // The answer comes after load() has returned, so it is written into a shared object that the
    // callback keeps alive. The done flag tells an answer that has not come from one that has.
    struct Loaded {
        std::shared_ptr<platform::RewardedAd> ad;
        std::optional<platform::AdError> error;
        bool done = false;
    };
    std::shared_ptr<Loaded> load(const std::string& unit = "unit") {
        auto out = std::make_shared<Loaded>();
        // The callback captures the shared pointer by value. A reference to the local variable
        // would dangle by the time the queue delivers the answer.
        net->load_rewarded(unit, {{"kw"}}, [out](auto ad, const auto& error) {
            out->ad = std::move(ad);
            out->error = error;
            out->done = true;
        });
        return out;
    }

    // The ad's events, in the order they came.
    std::vector<std::string> events;
    // The handlers must be attached before show(), or the first events would be missed. They write
    // into the fixture, which therefore has to outlive every use of the ad.
    void listen(platform::RewardedAd& ad) {
        ad.on_full_screen_content_opened = [this] { events.push_back("opened"); };
        ad.on_impression_recorded = [this] { events.push_back("impression"); };
        ad.on_full_screen_content_closed = [this] { events.push_back("closed"); };
        ad.on_full_screen_content_failed = [this](const platform::AdError& e) {
            events.push_back("failed: " + e.text());
        };
        ad.on_paid = [this](const platform::AdValue& v) {
            events.push_back("paid " + std::to_string(v.value) + " " + v.currency_code);
        };
    }
    // The reward travels through the handler given to show(), not through a field of the ad, but
    // lands in the same list so its place among the other events can be checked.
    platform::RewardedAd::RewardHandler earn() {
        return [this](const platform::AdReward&) { events.push_back("earned"); };
    }

    LocalAdNetwork* net = nullptr;
};

TEST_F(AdsNetwork, LoadsAnswerAfterTheirLatencyAndNeverInsideTheCall) {
    struct Case {
        // Two rows fail although an ad is scripted: being offline and having an empty unit id both
        // win over the scripted outcome.
        LocalAdNetwork::LoadOutcome outcome;
        bool offline;
        std::string unit;
        int latency;
        std::string error;  // empty: an ad
    };
    const Case cases[] = {
        {LocalAdNetwork::LoadOutcome::Ad, false, "unit", 0, ""},
        {LocalAdNetwork::LoadOutcome::Ad, false, "unit", 3, ""},
        {LocalAdNetwork::LoadOutcome::Error, false, "unit", 1, "Internal error"},
        {LocalAdNetwork::LoadOutcome::NoFill, false, "unit", 0, "No fill."},
        {LocalAdNetwork::LoadOutcome::Ad, true, "unit", 0, "Network error"},
        {LocalAdNetwork::LoadOutcome::Ad, false, "", 0, "Invalid request: no ad unit id."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.empty() ? "ad, latency " + std::to_string(c.latency) : c.error);
        // Outcome, offline state and latency are set in every row because the same network serves
        // them all and keeps its settings.
        net->script_load(c.outcome);
        net->set_offline(c.offline);
        net->set_latency_pumps(c.latency);
        auto result = load(c.unit);
        EXPECT_FALSE(result->done);
        // A latency of n means n frames without an answer and the answer in the next. With 3, the
        // frames one to three stay quiet and the fourth delivers; with 0, the first one does.
        for (int i = 0; i < c.latency; ++i) {
            step();
            EXPECT_FALSE(result->done) << "pump " << i + 1;
        }
        step();
        ASSERT_TRUE(result->done);
        EXPECT_EQ(bool(result->ad), c.error.empty());
        EXPECT_EQ(result->error ? result->error->text() : "", c.error);
        if (result->ad) {
            EXPECT_TRUE(result->ad->can_show());
        }
    }
    // Refused requests are recorded too, so the count equals the number of rows.
    EXPECT_EQ(net->load_calls().size(), std::size(cases));
    EXPECT_EQ(net->load_calls()[0].keywords, std::vector<std::string>{"kw"});
}

TEST_F(AdsNetwork, TheHouseAdEarnsOnlyWhenWatchedToTheEnd) {
    struct Case {
        LocalAdNetwork::UserAction action;
        std::vector<std::string> after_close;
    };
    const Case cases[] = {
        {LocalAdNetwork::UserAction::WatchToEnd, {"opened", "impression", "earned", "closed"}},
        {LocalAdNetwork::UserAction::Skip, {"opened", "impression", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.action));
        events.clear();
        // The scripted action stands in for the player, so no button is clicked in this test.
        net->script_user_action(c.action);
        auto result = load();
        step();
        ASSERT_TRUE(result->ad);
        listen(*result->ad);
        result->ad->show(earn());
        EXPECT_TRUE(events.empty()) << "nothing inside the call";
        EXPECT_FALSE(result->ad->can_show()) << "an ad shows once";
        // Half a second before the end, a watched ad must still be up. A skipped one may already
        // be gone, so the panel is checked only for the first kind. The next second carries the
        // clock to half a second past the end.
        step_seconds(platform::HouseAdPanel::kCountdownSeconds - 0.5f);
        if (c.action == LocalAdNetwork::UserAction::WatchToEnd) {
            EXPECT_NE(world().find("HouseAd"), nullptr) << "still counting down";
        }
        step_seconds(1);
        EXPECT_EQ(events, c.after_close);
        EXPECT_EQ(world().find("HouseAd"), nullptr);
        // Each row releases its ad before the next one loads another.
        result->ad->destroy();
    }
}

TEST_F(AdsNetwork, AnAdDestroyedOnScreenTakesItsPanelAndTellsNothingMore) {
    net->script_paid(platform::AdValue{1500, "EUR"});
    auto result = load();
    step();
    listen(*result->ad);
    result->ad->show(earn());
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1500 EUR"}));
    // The countdown runs in real time: a stopped game does not hold it.
    eng::World::current().time_state().time_scale = 0;
    // Nobody closes this ad, so the panel stays up with its countdown finished and the reward
    // still open. That is the state in which it is destroyed.
    step_seconds(platform::HouseAdPanel::kCountdownSeconds + 0.1f);
    auto* panel = world().find("HouseAd")->get_component<platform::HouseAdPanel>();
    EXPECT_TRUE(panel->counted_down());
    result->ad->destroy();
    step(2);
    EXPECT_EQ(world().find("HouseAd"), nullptr);
    // The three events are the ones from the opening; a reward or a close would have made the list
    // longer.
    EXPECT_EQ(events.size(), 3u) << "no reward, no close";

    // A showing that fails to open tells why and draws nothing.
    net->script_show_failure("Ad expired");
    events.clear();
    auto second = load();
    step();
    listen(*second->ad);
    second->ad->show(earn());
    step();
    // The paid event is still scripted from above, yet a showing that never opened reports neither
    // payment nor impression.
    EXPECT_EQ(events, std::vector<std::string>{"failed: Ad expired"});
    EXPECT_EQ(world().find("HouseAd"), nullptr);
}

// ------------------------------------------------------------------------- consent

class AdsConsent : public AdsNetwork {
protected:
    // The consent component on an object, as a scene holds it; runs a few frames.
    GDPRScript& run_consent() {
        // The four frames give the status update, the loading of the form, its showing and a
        // scripted answer time to follow one another, each step being an answer to the one before.
        GDPRScript& g = world().create("Consent").add_component<GDPRScript>();
        step(4);
        return g;
    }
    // Each comparison adds 0 or 1, which counts the entries of that name since the network was
    // installed.
    int count(const char* call) {
        int n = 0;
        for (const std::string& c : net->calls()) n += c == call;
        return n;
    }
};

TEST_F(AdsConsent, TheFormShowsWhileConsentIsRequiredAndKeepsTheAnswer) {
    // A form is loaded when consent is required or already obtained, but shown only when required.
    // An answer leads to one more load, hence 2 loaded and 1 shown. The stored value is 0 for no
    // answer, 1 for consent and 2 for a refusal, and only an answer on the form changes it.
    struct Case {
        std::optional<ConsentStatus> status;  // none: from the setting and the stored answer
        bool required_setting;
        int stored;
        LocalAdNetwork::ConsentAnswer answer;
        int forms_loaded, forms_shown, stored_after;
    };
    using A = LocalAdNetwork::ConsentAnswer;
    const Case cases[] = {
        {ConsentStatus::Required, false, 0, A::Consent, 2, 1, 1},
        {ConsentStatus::Required, false, 0, A::Decline, 2, 1, 2},
        {ConsentStatus::Obtained, false, 0, A::Consent, 1, 0, 0},
        {ConsentStatus::NotRequired, false, 0, A::Consent, 0, 0, 0},
        {std::nullopt, false, 0, A::Consent, 0, 0, 0},  // the game's default: not asked
        {std::nullopt, true, 0, A::Decline, 2, 1, 2},
        {std::nullopt, true, 1, A::Decline, 1, 0, 1},  // answered at an earlier launch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status ? int(*c.status) : -1) + " setting " +
                     std::to_string(c.required_setting) + " stored " + std::to_string(c.stored));
        // A new network per row starts the list of calls from nothing, so the counts below belong
        // to this row alone.
        net = &LocalAdNetwork::install();
        eng::Settings::instance().set_for_test("ads.consent_required", c.required_setting);
        profile::set(keys::AdConsent, c.stored);
        net->script_consent_status(c.status);
        net->script_consent_answer(c.answer);
        GDPRScript& g = run_consent();
        EXPECT_EQ(count("request_consent_info_update"), 1);
        EXPECT_FALSE(net->last_under_age_tag());
        EXPECT_EQ(count("load_consent_form"), c.forms_loaded);
        EXPECT_EQ(count("show_consent_form"), c.forms_shown);
        EXPECT_EQ(profile::get(keys::AdConsent), c.stored_after);
        EXPECT_EQ(bool(g._consentForm), c.forms_loaded > 0);
        EXPECT_EQ(world().find("ConsentForm"), nullptr);
        // The component is removed so that the next row runs with its own and no earlier one takes
        // part.
        world().destroy(g.game_object());
        step();
    }
}

TEST_F(AdsConsent, ThePlayerAnswersByTheFormsButtons) {
    net->script_consent_status(ConsentStatus::Required);
    run_consent();
    // No answer is scripted here, so the form stays on screen and waits for a real click.
    ASSERT_NE(world().find("ConsentForm"), nullptr);
    ASSERT_TRUE(click_button("NoConsentButton"));
    step(3);
    EXPECT_EQ(world().find("ConsentForm"), nullptr);
    EXPECT_EQ(profile::get(keys::AdConsent), 2);
    // Refusing also ends in the obtained status: it records that the question was answered, while
    // the stored 2 records how. The form loaded afterwards is therefore not shown again.
    EXPECT_EQ(net->consent_status(), ConsentStatus::Obtained);
    EXPECT_EQ(count("show_consent_form"), 1);
}

TEST_F(AdsConsent, ErrorsAreOnlyLogged) {
    net->script_consent_status(ConsentStatus::Required);
    // The status would require a form, but the update that reports it fails offline, so the flow
    // stops before any form is loaded and the stored answer stays 0.
    net->set_offline(true);
    eng::log::Capture log;
    GDPRScript& g = run_consent();
    EXPECT_TRUE(log.contains(eng::log::Level::Error, "Network error"));
    EXPECT_EQ(count("load_consent_form"), 0);
    EXPECT_FALSE(g._consentForm);
    EXPECT_EQ(profile::get(keys::AdConsent), 0);
}

}  // namespace
