// The shared HTTP client: what counts as an answer, bounds, timeout, cancel, and that handlers run
// only from the ServiceQueue pump.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "engine/core/static_reset.h"
#include "services/platform/http_client.h"
#include "services/platform/service_queue.h"
#include "tests/fixtures/service_server.h"

using platform::HttpClient;
using platform::HttpResponse;
using platform::ServiceQueue;

namespace {

// Runs the HTTP client against a real httplib server on a loopback port, where each route provokes
// one outcome: a chosen status, a long body, a late answer, a redirect or an echo. A test sends a
// request, lets the handler store the answer in a local optional, and pumps the ServiceQueue until
// that optional is filled. Server, client and port belong to the fixture object, so tests share
// none of them. A held request stays open until its timeout, a cancel, the end of the client or
// the release in TearDown.
class HttpClientTest : public ::testing::Test {
protected:
    // Routes are registered before the listening thread starts, so no request can meet a
    // half-filled table.
    void SetUp() override {
        eng::StaticReset::reset_all();
        // The digits in the path become the status: /status/404 answers 404 with the JSON body
        // below.
        server_.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content(R"({"error":"as asked"})", "application/json");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // The handler thread blocks until TearDown releases it; the 5 s bound lets it finish even
        // without a release.
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            release_.wait_for(std::chrono::seconds(5));
            res.set_content("late", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/status/200");
        });
        // Sends back what arrived as "METHOD Authorization Content-Type body", so one string
        // comparison covers all four parts.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("Authorization") + " " +
                                req.get_header_value("Content-Type") + " " + req.body,
                            "text/plain");
        };
        server_.Post("/echo", echo);
        server_.Put("/echo", echo);
        server_.set_keep_alive_max_count(1);  // a stop never waits on an idle connection
        // Binding happens here and not in the thread, so port_ is known before any test calls
        // url(). If it fails, the assertion leaves SetUp with no thread started, which is why
        // TearDown asks joinable().
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits up to about 5 s for the server loop, so that neither a request nor an early stop()
        // comes before it runs.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: the release frees handlers still blocked in /held, the client goes while
    // its server still exists, and only then does the server stop. The join must come before the
    // members are destroyed, because destroying a joinable std::thread ends the process.
    void TearDown() override {
        release_promise_.set_value();
        client_.reset();
        server_.stop();
        if (thread_.joinable()) thread_.join();
        eng::StaticReset::reset_all();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Pumps until the answer comes (transfers take real time), at most ~10 s.
    bool pump_until(const std::optional<HttpResponse>& answer) {
        // Pumps first and sleeps only if that brought nothing, so an answer already queued costs
        // no delay.
        for (int i = 0; i < 10000 && !answer; ++i) {
            ServiceQueue::instance().pump();
            if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer.has_value();
    }
    HttpClient& client() { return *client_; }

    // Held by pointer so that a test can destroy the client while transfers are running.
    std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>();
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::promise<void> release_promise_;
    // Must stay declared after release_promise_, since members are initialised in declaration
    // order and this takes the promise's future. It is shared because several /held handlers may
    // wait at once.
    std::shared_future<void> release_ = release_promise_.get_future().share();
};

TEST_F(HttpClientTest, OnlyA2xxStatusIsOk) {
    struct Case {
        int status;
        bool ok;
    };
    // curl reports every complete answer as a success: the status decides.
    const Case cases[] = {{200, true}, {201, true}, {204, true}, {301, false},
                          {401, false}, {404, false}, {500, false}, {503, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A fresh optional for each case; a filled one would end pump_until at once with the
        // previous answer.
        std::optional<HttpResponse> got;
        client().get(url("/status/" + std::to_string(c.status)),
                     [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pump_until(got));
        EXPECT_EQ(got->ok, c.ok);
        EXPECT_EQ(got->status, c.status);
        EXPECT_FALSE(got->timed_out);
        if (c.ok) {
            EXPECT_TRUE(got->error.empty());
        } else {
            EXPECT_EQ(got->error, "HTTP " + std::to_string(c.status));
            if (c.status != 301) {
                EXPECT_EQ(got->body, R"({"error":"as asked"})") << "kept for its text";
            }
        }
    }
}

TEST_F(HttpClientTest, BodyMethodAndHeadersReachTheServer) {
    for (const char* method : {"POST", "PUT"}) {
        SCOPED_TRACE(method);
        HttpClient::Request req;
        req.method = method;
        req.url = url("/echo");
        req.headers = {{"Authorization", "Bearer abc"}, {"Content-Type", "application/json"}};
        req.body = std::string(3000, 'b');  // past curl's size for asking to continue first
        std::optional<HttpResponse> got;
        client().send(req, [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pump_until(got));
        ASSERT_TRUE(got->ok) << got->error;
        EXPECT_EQ(got->body, std::string(method) + " Bearer abc application/json " + req.body);
    }
}

// The bound is inclusive: 5000 bytes fail against 1000 and pass against 5000. The error text has
// to name the bound that was exceeded.
TEST_F(HttpClientTest, LongerAnswerThanTheBoundFails) {
    HttpClient::Request req;
    req.url = url("/big");
    req.max_response_bytes = 1000;
    std::optional<HttpResponse> got;
    client().send(req, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pump_until(got));
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->status, 0) << "a cut answer is no answer";
    EXPECT_TRUE(got->body.empty());
    EXPECT_NE(got->error.find("1000"), std::string::npos) << got->error;

    req.max_response_bytes = 5000;  // exactly the answer's size fits
    // Without this reset the next pump_until would return at once on the failed answer.
    got.reset();
    client().send(req, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(pump_until(got));
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->body.size(), 5000u);
}

TEST_F(HttpClientTest, SlowServerTimesOutAndNeverHoldsUpAPump) {
    HttpClient::Request req;
    req.url = url("/held");
    // Far below the 5 s that /held may wait, so it is the client's timeout that ends the request.
    req.timeout_ms = 200;
    std::optional<HttpResponse> got;
    client().send(req, [&](const HttpResponse& r) { got = r; });
    ServiceQueue::instance().pump();
    EXPECT_FALSE(got) << "a pump never waits for the answer";
    EXPECT_EQ(client().in_flight(), 1u);
    ASSERT_TRUE(pump_until(got));
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->timed_out);
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(client().in_flight(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionAnswersFromThePumpNeverInsideSend) {
    std::optional<HttpResponse> got;
    // Nothing listens on this port, so the connection is refused. The answer has status 0 like a
    // timeout, but timed_out stays false and error carries a text.
    client().get("http://127.0.0.1:" + std::to_string(testing_support::unused_port()) + "/x",
                 [&](const HttpResponse& r) { got = r; });
    client().get("ftp://127.0.0.1/not-http", [&](const HttpResponse&) {});
    EXPECT_FALSE(got);
    ASSERT_TRUE(pump_until(got));
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(got->timed_out);
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
}

// /moved answers 302 towards /status/200: unfollowed, the 302 itself is the answer and not ok;
// followed, the target's 200 is.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked) {
    for (bool follow : {false, true}) {
        SCOPED_TRACE(follow);
        HttpClient::Request req;
        req.url = url("/moved");
        req.follow_redirects = follow;
        std::optional<HttpResponse> got;
        client().send(req, [&](const HttpResponse& r) { got = r; });
        ASSERT_TRUE(pump_until(got));
        EXPECT_EQ(got->ok, follow);
        EXPECT_EQ(got->status, follow ? 200 : 302);
    }
}

TEST_F(HttpClientTest, CancelledOrDroppedRequestsNeverCallTheirHandler) {
    int calls = 0;
    std::optional<HttpResponse> marker;
    auto held = client().get(url("/held"), [&](const HttpResponse&) { ++calls; });
    auto quick = client().get(url("/status/200"), [&](const HttpResponse&) { ++calls; });
    // Sent last and left alone: pumping until it answers gives the cancelled requests time to show
    // a wrong call.
    client().get(url("/status/204"), [&](const HttpResponse& r) { marker = r; });
    EXPECT_NE(held, quick);
    EXPECT_NE(held, 0u);
    client().cancel(held);
    client().cancel(quick);
    client().cancel(12345);  // unknown: nothing
    ASSERT_TRUE(pump_until(marker));
    EXPECT_EQ(calls, 0);

    // A handler may cancel another request.
    HttpClient::RequestId second = 0;
    std::optional<HttpResponse> first;
    // The lambda reads second by reference because that id is assigned only after this call. That
    // works because handlers run from the pump, which starts after the assignment.
    client().get(url("/status/200"), [&](const HttpResponse& r) {
        first = r;
        client().cancel(second);
    });
    second = client().get(url("/held"), [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(pump_until(first));
    // Both have left the count: the first by answering, the second by being cancelled from inside
    // the first's handler.
    EXPECT_EQ(client().in_flight(), 0u);
    EXPECT_EQ(calls, 0);

    // A client that goes with transfers running drops them.
    client().get(url("/held"), [&](const HttpResponse&) { ++calls; });
    client_.reset();
    for (int i = 0; i < 20; ++i) ServiceQueue::instance().pump();
    EXPECT_EQ(calls, 0);
}

// Sending from inside a handler re-enters the client during a pump. The inner request asks for 201
// while the outer one gets 200, so the status shows whose answer was stored.
TEST_F(HttpClientTest, HandlerMaySendAgain) {
    std::optional<HttpResponse> second;
    client().get(url("/status/200"), [&](const HttpResponse&) {
        client().get(url("/status/201"), [&](const HttpResponse& r) { second = r; });
    });
    ASSERT_TRUE(pump_until(second));
    EXPECT_EQ(second->status, 201);
}

}  // namespace
