// The network time: the answer builder, reading the answer (offsets, fractions, garbage), the
// eight tries in game time, the utility kept from the first menu, and the in-process answer.
#include "services/time/time_api.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "services/backend/time_answer.h"
#include "services/platform/service_queue.h"
#include "services/time/time_source.h"
#include "tests/fixtures/headless.h"
#include "tests/services/device_zone.h"

namespace {

using eng::DateTime;

using testing_support::DeviceZone;

// Builds the expected instants from UTC parts, with months counted from 1, so they do not depend
// on the zone of the machine running the tests.
std::int64_t utc_ms(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return DateTime::from_utc(y, mo, d, h, mi, s, ms).unix_ms();
}

// ------------------------------------------------------------------------- the answer builder

TEST(TimeAnswerTest, WritesTheWallClockOfTheZoneWithItsOffset) {
    // The offset is in minutes: 12:34:56.500 UTC plus 120 minutes is written as
    // 14:34:56.500+02:00.
    const std::int64_t at = utc_ms(2024, 5, 1, 12, 34, 56, 500);
    EXPECT_EQ(backend::time_answer(at, 120), R"({"datetime":"2024-05-01T14:34:56.500+02:00"})");
    EXPECT_EQ(backend::time_answer(at, 0), R"({"datetime":"2024-05-01T12:34:56.500+00:00"})");
    // West of UTC the day can fall back, and half-hour zones keep their minutes.
    EXPECT_EQ(backend::time_answer(utc_ms(2024, 1, 1, 2, 0, 0), -330),
              R"({"datetime":"2023-12-31T20:30:00.000-05:30"})");
}

TEST(TimeAnswerTest, ReadsBackAsTheSameInstantInEveryZone) {
    // The last second of a leap day, so zones east of UTC write the next month: at 345 minutes the
    // text reads 2024-03-01T05:44:59 with +05:45. There are no milliseconds, because reading drops
    // the fraction and the instants could not be equal otherwise.
    const std::int64_t at = utc_ms(2024, 2, 29, 23, 59, 59);
    for (int offset : {-720, -300, 0, 345, 840}) {
        TimeData data;
        ASSERT_TRUE(TimeData::FromJson(backend::time_answer(at, offset), data)) << offset;
        auto parsed = TimeAPI::ParseDateTime(data.datetime);
        ASSERT_TRUE(parsed) << data.datetime;
        EXPECT_EQ(parsed->unix_ms(), at) << data.datetime;
    }
}

// --------------------------------------------------------------------------- reading answers

struct ParseCase {
    const char* text;
    std::optional<std::int64_t> utc;  // nothing: refused
};

class ParseDateTimeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDateTimeTest, TakesDateTimeAndOffsetAndDropsTheFraction) {
    const ParseCase& c = GetParam();
    // In this POSIX form the sign counts hours west of UTC, so -3 means three hours east. A text
    // without an offset is therefore read three hours back: 14:34:56 becomes 11:34:56 UTC.
    DeviceZone zone("<+03>-3");  // the device three hours east of UTC
    auto parsed = TimeAPI::ParseDateTime(c.text);
    // Refused texts leave here, before the empty result could be dereferenced below.
    if (!c.utc) {
        EXPECT_FALSE(parsed) << c.text;
        return;
    }
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->unix_ms(), *c.utc) << c.text;
    // The result is of the local kind even when the text named UTC or another zone; only the
    // instant is taken from the offset.
    EXPECT_EQ(parsed->kind(), DateTime::Kind::Local) << c.text;
}

// The instant is the written time minus its offset: 14:34:56 at -05:30 is 20:04:56 UTC, and at
// +0545, written without a colon, 08:49:56. Days are checked against month and year, so 29
// February passes in 2024 and is refused in 2023. Hour 24, minute 60 and an offset of 24 hours are
// refused rather than carried over.
INSTANTIATE_TEST_SUITE_P(
    Answers, ParseDateTimeTest,
    ::testing::Values(
        // 1 May 2024, 14:34:56 at +02:00: 12:34:56 UTC, the half second dropped.
        ParseCase{"2024-05-01T14:34:56.5+02:00", utc_ms(2024, 5, 1, 12, 34, 56)},
        ParseCase{"2024-05-01T14:34:56.999999+02:00", utc_ms(2024, 5, 1, 12, 34, 56)},
        ParseCase{"2024-05-01T14:34:56Z", utc_ms(2024, 5, 1, 14, 34, 56)},
        ParseCase{"2024-05-01T14:34:56.123-05:30", utc_ms(2024, 5, 1, 20, 4, 56)},
        ParseCase{"2024-05-01T14:34:56+0545", utc_ms(2024, 5, 1, 8, 49, 56)},
        // The offset carries the day over.
        ParseCase{"2024-01-01T01:00:00+09:00", utc_ms(2023, 12, 31, 16, 0, 0)},
        ParseCase{"2024-02-29T12:00:00+00:00", utc_ms(2024, 2, 29, 12, 0, 0)},
        // No offset: the device's own wall clock.
        ParseCase{"2024-05-01T14:34:56", utc_ms(2024, 5, 1, 11, 34, 56)},
        ParseCase{"2024-05-01 14:34:56.5", utc_ms(2024, 5, 1, 11, 34, 56)},
        // Not a date and time.
        ParseCase{"", std::nullopt}, ParseCase{"garbage", std::nullopt},
        ParseCase{"2024-05-01", std::nullopt}, ParseCase{"14:34:56", std::nullopt},
        ParseCase{" 2024-05-01T14:34:56Z", std::nullopt},  // the date must open the text
        ParseCase{"2024-13-01T10:00:00Z", std::nullopt},
        ParseCase{"2023-02-29T10:00:00Z", std::nullopt},
        ParseCase{"2024-04-31T10:00:00Z", std::nullopt},
        ParseCase{"2024-05-01T24:00:00Z", std::nullopt},
        ParseCase{"2024-05-01T10:60:00Z", std::nullopt},
        ParseCase{"2024-05-01T10:00:00+24:00", std::nullopt}));

TEST(TimeDataTest, ReadsOnlyATextDatetimeMember) {
    TimeData data;
    // Members other than datetime are ignored, and the text is handed on as it stands, with its
    // fraction and offset.
    EXPECT_TRUE(TimeData::FromJson(
        R"({"abbreviation":"CEST","datetime":"2024-05-01T14:34:56.5+02:00","week_number":18})",
        data));
    EXPECT_EQ(data.datetime, "2024-05-01T14:34:56.5+02:00");
    // These cover text that is not JSON, JSON without the member, and members of the wrong type.
    // The last body has a good time but lacks its closing brace, so the whole answer is refused.
    for (const char* body : {"", "not json", "[]", "{}", R"({"datetime": 5})",
                             R"({"datetime": null})", R"({"datetime": ["2024-05-01T14:34:56Z"]})",
                             R"({"datetime": "2024-05-01T14:34:56Z")"}) {
        TimeData d;
        EXPECT_FALSE(TimeData::FromJson(body, d)) << body;
    }
}

// ---------------------------------------------------------------------------- the retries

class TimeApiTest : public testing_support::HeadlessTest {
protected:
    // The scripted source must be in place before a test creates its utility, or the first request
    // would go elsewhere. Each test queues its failures and answers first for the same reason.
    void SetUp() override {
        HeadlessTest::SetUp();
        source_ = &timeapi::install_scripted_time_source();
    }

    TimeAPI& make_utility() {
        return world().create("TimeAPI").add_component<TimeAPI>();
    }

    // The warnings and errors the routine wrote, in order.
    static std::vector<std::string> failures(const eng::log::Capture& log) {
        std::vector<std::string> out;
        for (const auto& l : log.lines())
            if (l.level != eng::log::Level::Info) out.push_back(l.text);
        return out;
    }

    // Points at the source that the install call returned; the fixture does not own it.
    timeapi::ScriptedTimeSource* source_ = nullptr;
};

TEST_F(TimeApiTest, EightFailuresAreLoggedThenItGivesUpASecondAfterTheLast) {
    // One failure for each permitted try, so the script never runs out before the routine gives
    // up.
    for (int i = 0; i < TimeAPI::kRetryLimit; ++i) source_->push_failure("Cannot resolve host");
    eng::log::Capture log;
    TimeAPI& api = make_utility();
    // The tries fall at about 0, 1, up to 7 seconds. At 7.5 all eight have been made but the wait
    // after the last is still running, so the closing error is not there yet; it comes at about 8,
    // within the next 1.5 seconds.
    step_seconds(7.5f);
    EXPECT_EQ(source_->calls().size(), 8u);
    EXPECT_FALSE(log.contains("All attempts"));
    step_seconds(1.5f);

    std::vector<std::string> expected;
    // Attempts are numbered from 1 in the log, and the closing error must come after all of them.
    for (int i = 1; i <= 8; ++i)
        expected.push_back("Time API failed (attempt " + std::to_string(i) +
                           "): Cannot resolve host");
    expected.push_back("All attempts to get real datetime failed.");
    EXPECT_EQ(failures(log), expected);
    EXPECT_TRUE(log.contains(eng::log::Level::Error, "All attempts to get real datetime failed."));
    // Each try about a second of game time after the failure before it.
    for (std::size_t i = 1; i < source_->calls().size(); ++i) {
        // The gap is counted in pumps of the service queue: a full 60 for the second of waiting,
        // with at most three more for the answer to arrive and the routine to go on.
        const auto gap = source_->calls()[i].pump - source_->calls()[i - 1].pump;
        EXPECT_GE(gap, 60u);
        EXPECT_LE(gap, 63u);
    }
    // Nothing asks again later in the run.
    step_seconds(10);
    EXPECT_EQ(source_->calls().size(), 8u);
    EXPECT_FALSE(api.IsTimeLodaed);
}

TEST_F(TimeApiTest, SuccessOnTheThirdTryEndsTheRoutineAtOnce) {
    // The three scripted results are used up in order, one for each try: a failed request, an
    // answer that cannot be used, then a good one.
    source_->push_failure("HTTP 503");
    // A body without a usable time counts as a failed attempt, not as a time.
    source_->push_answer(R"({"datetime": "tomorrow, probably"})");
    source_->push_answer(R"({"datetime": "2024-05-01T14:34:56.5+02:00"})");
    eng::log::Capture log;
    TimeAPI& api = make_utility();
    ASSERT_TRUE(step_until([&] { return api.IsTimeLodaed; }, 600));

    EXPECT_EQ(source_->calls().size(), 3u);
    // The second body is valid JSON with a text member, so it fails only when that text is read as
    // a date. It uses up an attempt and gets a number in the log like any failed request.
    EXPECT_EQ(failures(log),
              (std::vector<std::string>{"Time API failed (attempt 1): HTTP 503",
                                        "Time API failed (attempt 2): the answer holds no date "
                                        "and time"}));
    EXPECT_TRUE(log.contains(eng::log::Level::Info, "Success."));
    // 14:34:56.5 at +02:00 is 12:34:56 UTC with the half second dropped.
    EXPECT_EQ(api._currentDateTime.unix_ms(), utc_ms(2024, 5, 1, 12, 34, 56));
    // The time since the application started, not since the answer, is added.
    const double since_start = world().real_time();
    // No frame runs between reading real_time and this call, so both sides add the same number of
    // seconds and can be compared to the millisecond.
    EXPECT_EQ(api.GetCurrentDateTime().unix_ms(),
              api._currentDateTime.add_seconds(since_start).unix_ms());
    step_seconds(5);
    // Five more seconds would have been room for several retries, so an unchanged count shows that
    // the routine has ended.
    EXPECT_EQ(source_->calls().size(), 3u);
}

TEST_F(TimeApiTest, AStoppedGameHoldsTheRetryWait) {
    source_->push_failure("timeout");
    source_->push_answer(R"({"datetime": "2024-05-01T14:34:56Z"})");
    TimeAPI& api = make_utility();
    // A few frames let the first try go out and fail, so the routine is already waiting when the
    // game stops.
    step(3);
    ASSERT_EQ(source_->calls().size(), 1u);
    // The retry wait counts game time, so at scale 0 five seconds of frames bring it no nearer to
    // its end.
    eng::Time::set_time_scale(0);
    step_seconds(5);
    EXPECT_EQ(source_->calls().size(), 1u);
    eng::Time::set_time_scale(1);
    // Once time runs again the wait finishes and the queued answer is asked for, which makes the
    // second call.
    ASSERT_TRUE(step_until([&] { return api.IsTimeLodaed; }, 90));
    EXPECT_EQ(source_->calls().size(), 2u);
}

TEST_F(TimeApiTest, TheAnswerArrivesFromALaterPumpNeverInsideTheCall) {
    // The latency holds the answer back for five pumps, long enough to tell a late delivery from
    // one made inside the request.
    source_->set_latency_pumps(5);
    source_->push_answer(R"({"datetime": "2024-05-01T14:34:56Z"})");
    TimeAPI& api = make_utility();
    step();
    ASSERT_EQ(source_->calls().size(), 1u);
    const std::uint64_t asked = source_->calls()[0].pump;
    ASSERT_TRUE(step_until([&] { return api.IsTimeLodaed; }, 60));
    // The five pumps of latency and the one that delivers give at least asked + 6; the routine may
    // notice the answer later, so there is no upper bound.
    EXPECT_GE(platform::ServiceQueue::instance().pumps(), asked + 6);
}

TEST_F(TimeApiTest, UntilAnswerItTellsTheDeviceTimeAtConstructionPlusTheRun) {
    // Far more pumps than two seconds of frames use up, so no answer can arrive during this test.
    source_->set_latency_pumps(1000);
    const DateTime before = DateTime::now_utc();
    TimeAPI& api = make_utility();
    const DateTime after = DateTime::now_utc();
    EXPECT_FALSE(api.IsTimeLodaed);
    // The clock is read just before and just after construction, so the starting time must lie
    // between the two readings.
    EXPECT_GE(api._currentDateTime, before);
    EXPECT_LE(api._currentDateTime, after);
    EXPECT_EQ(api._currentDateTime.kind(), DateTime::Kind::Local);
    step_seconds(2);
    // Before an answer the told time is the starting time plus the run so far, so the difference
    // must match the world's clock to a millisecond.
    EXPECT_NEAR(api.GetCurrentDateTime().seconds_since(api._currentDateTime), world().real_time(),
                0.001);
}

TEST_F(TimeApiTest, TheMenuKeepsTheFirstUtilityAndALaterOneRemovesItself) {
    // Only one answer is queued, for the first utility; a request from a second one would show in
    // the call count at the end.
    source_->push_answer(R"({"datetime": "2024-05-01T14:34:56Z"})");
    ASSERT_TRUE(load_scene(ids::scene::kMenu));
    // Instance is tested first because the condition may be checked before the menu's utility has
    // registered itself.
    ASSERT_TRUE(step_until([] { return TimeAPI::Instance && TimeAPI::Instance->IsTimeLodaed; }));
    TimeAPI* first = TimeAPI::Instance.get();

    // Away and back: the menu brings a second utility, which goes before it asks anything.
    ASSERT_TRUE(load_scene(ids::scene::kRageMode));
    step(2);
    ASSERT_TRUE(load_scene(ids::scene::kMenu));
    step(5);
    // The first utility has outlived two scene changes with its time intact, and the newcomer has
    // not replaced it.
    EXPECT_EQ(TimeAPI::Instance.get(), first);
    EXPECT_TRUE(first->IsTimeLodaed);
    EXPECT_EQ(first->_currentDateTime.unix_ms(), utc_ms(2024, 5, 1, 14, 34, 56));
    int utilities = 0;
    // Instance alone would not reveal a leftover, so every object in the world is searched for the
    // component.
    world().for_each_object([&](eng::GameObject& o) {
        if (o.get_component<TimeAPI>()) ++utilities;
    });
    EXPECT_EQ(utilities, 1);
    EXPECT_EQ(source_->calls().size(), 1u);
}

// With no address the game-services core answers from this machine's clock.
TEST_F(TimeApiTest, WithoutAnAddressTheCoreAnswersInProcess) {
    // Takes away the scripted source that SetUp installed, so the request goes by the address,
    // which is emptied next. Both steps come before the utility is created.
    timeapi::install_time_source(nullptr);
    eng::Settings::instance().set_for_test(TimeAPI::kUrlSetting, "");
    // Four hours west of UTC, so an offset lost or applied twice would put the time out by hours,
    // far beyond the two seconds allowed below.
    DeviceZone zone("<-04>4");
    TimeAPI& api = make_utility();
    EXPECT_TRUE(api.API_URL.empty());
    ASSERT_TRUE(step_until([&] { return api.IsTimeLodaed; }, 10));
    // The utility adds the whole run to the answer, so it should be ahead of the machine's clock
    // by real_time, not level with it.
    const double off = api.GetCurrentDateTime().seconds_since(DateTime::now_utc());
    EXPECT_LT(std::abs(off - world().real_time()), 2.0);
}

// ----------------------------------------------------------------------------- over HTTP

class TimeApiHttpTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The handler runs on the server's threads while the test steps the world on its own,
        // which is why the counter is atomic.
        server_.Get("/api/ip", [this](const httplib::Request&, httplib::Response& res) {
            // The first ask finds the service busy.
            if (hits_++ == 0) {
                res.status = 503;
                // The busy answer carries a perfectly readable time, so the test passes only if
                // the status is checked before the body.
                res.set_content(R"({"datetime": "2024-05-01T14:34:56+02:00"})", "application/json");
                return;
            }
            res.set_content(R"({"abbreviation": "CEST", "datetime": "2024-05-01T14:34:56+02:00"})",
                            "application/json");
        });
        // Binding comes before the thread starts, so the port is known here and can be put into
        // the address. Listening blocks until stop() and therefore needs a thread of its own.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits for the listener, so the first request does not race its start and fail for
        // another reason than the scripted 503.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Stopping makes the listening call return, without which join would wait forever. The
        // thread is joinable only if SetUp got past its port check, and it has to be joined before
        // its member is destroyed.
        server_.stop();
        if (thread_.joinable()) thread_.join();
        HeadlessTest::TearDown();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> hits_{0};
};

TEST_F(TimeApiHttpTest, AnAddressIsAskedOverHttpAndAFailingStatusIsAFailedTry) {
    // The address has to be set before the component is created, so that its first request already
    // goes to this server.
    eng::Settings::instance().set_for_test(
        TimeAPI::kUrlSetting, "http://127.0.0.1:" + std::to_string(port_) + "/api/ip");
    eng::log::Capture log;
    TimeAPI& api = world().create("TimeAPI").add_component<TimeAPI>();
    ASSERT_TRUE(step_until(
        [&] {
            // Frames run much faster than real time, while the HTTP answer needs real time.
            // Without the pause all 3000 steps could pass before it arrived.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return api.IsTimeLodaed;
        },
        3000));
    // Exactly one refused ask and one good one; a higher count would mean that it kept asking
    // after success.
    EXPECT_EQ(hits_.load(), 2);
    EXPECT_TRUE(log.contains(eng::log::Level::Warning, "Time API failed (attempt 1): HTTP 503"));
    EXPECT_EQ(api._currentDateTime.unix_ms(), utc_ms(2024, 5, 1, 12, 34, 56));
}

}  // namespace
