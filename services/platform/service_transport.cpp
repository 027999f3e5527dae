/*
 * Carries service requests to the core in two ways behind one interface. In-process, send() files
 * the handler on the main thread and passes the request to a worker through a locked queue; the
 * worker puts answers in an outbox, which poll(), run by the ServiceQueue pump, empties and
 * matches to handlers by sequence number. Over HTTP, the shared client does the work and its
 * response is turned into the same answer type. A handler may destroy the transport that calls it,
 * so neither path touches a member once that has happened.
 */
#include "services/platform/service_transport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/static_reset.h"
#include "engine/base/paths.h"
#include "services/platform/http_client.h"
#include "services/platform/online_leaderboard.h"
#include "services/platform/service_queue.h"

namespace platform {

namespace {

constexpr std::string_view kConfigFile = "remote_config.json";

// A plain bool, as the worker never reads it: poll() does, on the main thread.
bool g_lockstep = false;
const eng::StaticReset lockstep_reset{[] { g_lockstep = false; }};
// A core that takes longer than this for one pump's requests is left to answer later.
constexpr std::chrono::seconds kLockstepWait{30};

// --- in-process: the core on a worker thread ---

class InProcessTransport final : public ServiceTransport {
public:
    explicit InProcessTransport(std::filesystem::path db_file) : db_file_(std::move(db_file)) {
        // The core as the game runs it: the settings' boards and the game's configuration file
        // (without one no environment has a document, and the client falls back to its cache).
        options_.public_keys = public_keys();
        // A configuration file that can't be read only costs a warning; the transport still works,
        // without those documents.
        std::string why;
        if (!backend::Service::read_config_file(eng::paths::assets_dir() / kConfigFile,
                                                options_.config_documents, why))
            eng::log::warning("Game services: no remote configuration in-process: " + why);
        poller_ = ServiceQueue::instance().add_poller([this] { poll(); });
    }

    // The order matters. The flag tells a poll() further up the stack that its members are gone,
    // and removing the poller stops later polls. stop_ is set under the mutex so the worker can't
    // miss it between testing its condition and going to sleep. The join comes after the lock is
    // released, because the worker needs the mutex to finish its current request.
    ~InProcessTransport() override {
        *alive_ = false;
        ServiceQueue::instance().remove_poller(poller_);
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    // The handler stays on the main thread and only the request crosses to the worker; the shared
    // sequence number joins them again in poll().
    void send(backend::Request request, Done done) override {
        const std::uint64_t seq = next_seq_++;
        waiting_.push_back({seq, std::move(done)});
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({seq, std::move(request)});
        }
        // The thread starts with the first request, so a transport that is never used opens no
        // database. The job is already queued by then, and the worker tests the queue before it
        // sleeps, so no wake-up is lost.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    std::size_t in_flight() const override { return waiting_.size(); }

private:
    struct Job {
        std::uint64_t seq;
        backend::Request request;
    };
    struct Answer {
        std::uint64_t seq;
        TransportAnswer answer;
    };
    struct Waiting {
        std::uint64_t seq;
        Done done;
    };

    // The worker: opens the core on its first request and answers the requests in order.
    void run() {
        std::unique_ptr<backend::Service> service;
        bool unusable = false;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                // Stopping wins over queued work: jobs still waiting are not run.
                if (stop_) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            TransportAnswer answer;
            // Opening is tried once. The options are moved out by the attempt, so a failed one
            // can't be repeated; later requests get a Network failure straight away.
            if (!service && !unusable) {
                try {
                    service = std::make_unique<backend::Service>(db_file_, std::move(options_));
                } catch (const std::exception&) {
                    unusable = true;  // a damaged or foreign file: the service is out of reach
                }
            }
            if (!service) {
                answer.failure = TransportAnswer::Failure::Network;
            } else {
                // Runs without the lock, so send() and poll() don't wait for a slow request. An
                // exception here counts as an answer with status 500 and failure None, and the
                // core stays open for the next request.
                try {
                    backend::Response r = service->handle(job.request);
                    answer.status = r.status;
                    answer.body = std::move(r.body);
                } catch (const std::exception&) {
                    answer.status = 500;
                    answer.body = R"({"error":"internal error"})";
                }
            }
            std::lock_guard lock(mutex_);
            if (stop_) break;
            outbox_.push_back({job.seq, std::move(answer)});
            // Requests run in order, so this one number says that all up to it are answered. It
            // changes under the mutex together with the outbox, so a lockstep wait that sees it
            // also finds the answers.
            answered_seq_ = job.seq;
            has_answers_.store(true, std::memory_order_release);
            answered_.notify_all();
        }
    }

    // Runs on the main thread at the start of a pump and calls the handlers with the mutex
    // released, so a handler may call send() again.
    void poll() {
        // With requests 1 to 3 sent, next_seq_ is 4 and the wait ends once answered_seq_ reaches
        // 3. A request sent by a handler during delivery gets number 4 and is left to a later
        // pump.
        if (service_lockstep() && !waiting_.empty()) {
            // Every request sent before this pump is answered in it, however long the core takes.
            const std::uint64_t last = next_seq_ - 1;
            std::unique_lock lock(mutex_);
            answered_.wait_for(lock, kLockstepWait, [&] { return stop_ || answered_seq_ >= last; });
        }
        // Lets a frame without answers go by without taking the mutex. The flag is set and cleared
        // under the mutex along with the outbox, so an answer that arrives in between is not
        // overlooked.
        if (!has_answers_.load(std::memory_order_acquire)) return;
        {
            std::lock_guard lock(mutex_);
            // delivering_ is empty here, so the worker gets back an empty vector that keeps its
            // storage.
            delivering_.swap(outbox_);
            has_answers_.store(false, std::memory_order_relaxed);
        }
        // A copy of the pointer, since the member goes away with the transport when a handler
        // destroys it.
        auto alive = alive_;
        for (Answer& a : delivering_) {
            auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                   [&](const Waiting& w) { return w.seq == a.seq; });
            if (it == waiting_.end()) continue;
            // The entry is removed before the call, so in_flight() no longer counts this request
            // inside its own handler, and a send() from there can change waiting_ freely.
            Done done = std::move(it->done);
            waiting_.erase(it);
            if (done) done(a.answer);
            if (!*alive) return;  // the handler let the transport go
        }
        delivering_.clear();
    }

    const std::filesystem::path db_file_;
    // Filled in the constructor, before the thread exists, and used only by the worker afterwards;
    // that is why it needs no lock.
    backend::Service::Options options_;  // handed to the worker's core when it opens
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ServiceQueue::PollerId poller_ = 0;
    std::uint64_t next_seq_ = 1;
    std::deque<Waiting> waiting_;     // main thread only
    std::vector<Answer> delivering_;  // main thread only, reused

    // Guards answered_seq_, jobs_, outbox_ and stop_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    std::uint64_t answered_seq_ = 0;  // the last request the worker answered (in order)
    std::deque<Job> jobs_;
    std::vector<Answer> outbox_;
    bool stop_ = false;
    std::atomic<bool> has_answers_{false};
    std::thread worker_;
};

// --- HTTP: air-defence-services through the shared client ---

class HttpTransport final : public ServiceTransport {
public:
    // Slashes at the end of the base are dropped because request paths are appended as they stand:
    // a base ending in "8080//" then ends in "8080".
    HttpTransport(std::string base_url, int timeout_ms)
        : base_(std::move(base_url)), timeout_ms_(timeout_ms) {
        while (!base_.empty() && base_.back() == '/') base_.pop_back();
    }

    // The completions capture this, so requests still open are cancelled before it goes.
    ~HttpTransport() override {
        for (HttpClient::RequestId id : ids_) HttpClient::shared().cancel(id);
    }

    void send(backend::Request request, Done done) override {
        HttpClient::Request r;
        r.method = request.method;
        r.url = base_ + request.path;
        if (!request.query.empty()) r.url += "?" + request.query;
        r.timeout_ms = timeout_ms_;
        // A saved game of the largest body, its text escaped, fits.
        r.max_response_bytes = 4 * backend::kMaxBodyBytes;
        if (!request.token.empty()) r.headers.emplace_back("Authorization", "Bearer " + request.token);
        // A GET goes out without a body, even if the request carries one.
        if (request.method != "GET") {
            r.headers.emplace_back("Content-Type", "application/json");
            r.body = std::move(request.body);
        }
        // The id is known only when send() returns, after the completion has been built, so the
        // completion reads it through this shared cell. That relies on the client not completing a
        // request inside send().
        auto id = std::make_shared<HttpClient::RequestId>(0);
        *id = HttpClient::shared().send(std::move(r), [this, id, done = std::move(done)](
                                                          const HttpResponse& response) {
            // Taken off the list first: the handler may destroy this transport, and nothing below
            // uses a member.
            std::erase(ids_, *id);
            TransportAnswer answer;
            // Status 0 means no HTTP answer came. Any other status, 404 or 500 included, is an
            // answer and leaves failure at None.
            if (response.status == 0) {
                answer.failure = response.timed_out ? TransportAnswer::Failure::Timeout
                                                    : TransportAnswer::Failure::Network;
            } else {
                answer.status = response.status;
                answer.body = response.body;
            }
            if (done) done(answer);
        });
        ids_.push_back(*id);
    }

    std::size_t in_flight() const override { return ids_.size(); }

private:
    std::string base_;
    int timeout_ms_;
    std::vector<HttpClient::RequestId> ids_;
};

}  // namespace

void set_service_lockstep(bool on) { g_lockstep = on; }
bool service_lockstep() { return g_lockstep; }

std::unique_ptr<ServiceTransport> make_in_process_transport(std::filesystem::path db_file) {
    return std::make_unique<InProcessTransport>(std::move(db_file));
}

std::unique_ptr<ServiceTransport> make_http_transport(std::string base_url, int timeout_ms) {
    return std::make_unique<HttpTransport>(std::move(base_url), timeout_ms);
}

}  // namespace platform
