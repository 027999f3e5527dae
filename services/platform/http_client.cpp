#include "services/platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/static_reset.h"
#include "services/platform/service_queue.h"

namespace platform {

namespace {

constexpr long kMaxHostConnections = 4;

constexpr long kMaxConnectTimeoutMs = 5000;
constexpr long kMaxRedirects = 5;
constexpr int kPollMs = 100;  // a wake-up ends the wait sooner

void curl_setup_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Transfers run on a thread of their own: a frame only hands a request over and collects the
// answers that have come in, so starting a request, connecting and moving bytes never land in
// a frame.
struct HttpClient::Impl {
    struct Transfer {
        RequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string request_body;  // curl reads it while the transfer runs
        std::string body;
        std::size_t max_bytes = 0;
        bool too_large = false;
        char error[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            if (headers) curl_slist_free_all(headers);
        }
    };
    struct Pending {
        RequestId id;
        Request request;
    };
    struct Finished {
        RequestId id;
        HttpResponse response;
    };

    // --- main thread only ---
    std::vector<std::pair<RequestId, Handler>> handlers;  // the requests in flight
    std::vector<Finished> collected;                      // reused between pumps
    RequestId next_id = 1;
    ServiceQueue::PollerId poller = 0;

    // --- shared, under the lock ---
    std::mutex lock;
    std::condition_variable wake;
    std::vector<Pending> incoming;
    std::vector<RequestId> cancels;
    bool cancel_everything = false;
    std::vector<Finished> finished;
    bool stop = false;

    // --- the transfer thread only ---
    CURLM* multi = nullptr;  // made when a transfer starts, gone when none is left
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::thread worker;

    Impl() {
        curl_setup_once();
        worker = std::thread([this] { run(); });
    }

    ~Impl() {
        {
            std::lock_guard<std::mutex> g(lock);
            stop = true;
        }
        wake.notify_all();
        if (multi) curl_multi_wakeup(multi);
        if (worker.joinable()) worker.join();
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    void nudge() {
        wake.notify_one();
        // The multi handle is the worker's, but waking its poll is safe from any thread; a
        // handle made or dropped meanwhile sees the new work under the lock anyway.
        std::lock_guard<std::mutex> g(multi_lock);
        if (multi) curl_multi_wakeup(multi);
    }
    std::mutex multi_lock;  // guards the multi pointer for nudge()

    static size_t write_body(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->body.size() + n > t->max_bytes) {
            t->too_large = true;
            return 0;  // makes curl fail the transfer
        }
        t->body.append(data, n);
        return n;
    }

    bool start(Transfer& t, Request& req) {
        if (!multi) {
            CURLM* m = curl_multi_init();
            // A burst (the statistics screen posts 26 reports at once) queues on a few reused
            // connections rather than opening one each: every open connection holds one of the
            // server's workers while it idles.
            if (m) curl_multi_setopt(m, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
            std::lock_guard<std::mutex> g(multi_lock);
            multi = m;
        }
        t.easy = multi ? curl_easy_init() : nullptr;
        if (!t.easy) return false;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#endif
        if (req.follow_redirects) {
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        }
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        const long timeout = req.timeout_ms > 0 ? req.timeout_ms : 1;
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, kMaxConnectTimeoutMs));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);

        if (req.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else {
            if (req.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, req.method.c_str());
            t.request_body = std::move(req.body);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.request_body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request_body.c_str());
        }
        for (const auto& [name, value] : req.headers) {
            const std::string line = name + ": " + value;
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        // No "100-continue" round trip before a body.
        t.headers = curl_slist_append(t.headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        return curl_multi_add_handle(multi, e) == CURLM_OK;
    }

    static HttpResponse response_of(Transfer& t, CURLcode code) {
        HttpResponse r;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
            r.timed_out = code == CURLE_OPERATION_TIMEDOUT;
            if (t.too_large) {
                r.error = "the answer is longer than " + std::to_string(t.max_bytes) + " bytes";
            } else {
                r.error = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
            }
            return r;  // a cut answer is no answer: no status, no body
        }
        r.status = int(status);
        r.body = std::move(t.body);
        // curl calls any complete answer a success; a 503 page is none.
        r.ok = status >= 200 && status <= 299;
        if (!r.ok) r.error = "HTTP " + std::to_string(status);
        return r;
    }

    void drop(std::vector<std::unique_ptr<Transfer>>::iterator it) {
        if (multi) curl_multi_remove_handle(multi, (*it)->easy);
        transfers.erase(it);
    }

    // The transfer thread: takes new requests and cancellations, moves bytes, hands answers
    // back. With nothing in flight the connections close: a burst of calls shares them, and no
    // idle connection is left holding a server open between the game's rare calls.
    void run() {
        std::vector<Pending> starting;
        std::vector<RequestId> cancelling;
        std::vector<Finished> done;
        for (;;) {
            bool everything = false;
            {
                std::unique_lock<std::mutex> g(lock);
                if (transfers.empty()) {
                    wake.wait(g, [this] {
                        return stop || !incoming.empty() || !cancels.empty() || cancel_everything;
                    });
                }
                if (stop) return;
                starting.swap(incoming);
                cancelling.swap(cancels);
                everything = cancel_everything;
                cancel_everything = false;
            }
            if (everything) {
                while (!transfers.empty()) drop(transfers.begin());
            }
            for (RequestId id : cancelling) {
                auto it = std::find_if(transfers.begin(), transfers.end(),
                                       [id](const auto& t) { return t->id == id; });
                if (it != transfers.end()) drop(it);
            }
            cancelling.clear();
            for (Pending& p : starting) {
                auto t = std::make_unique<Transfer>();
                t->id = p.id;
                t->max_bytes = p.request.max_response_bytes;
                if (start(*t, p.request)) {
                    transfers.push_back(std::move(t));
                } else {
                    HttpResponse r;
                    r.error = "cannot start a transfer";
                    done.push_back({p.id, std::move(r)});
                }
            }
            starting.clear();

            if (multi && !transfers.empty()) {
                int running = 0;
                curl_multi_perform(multi, &running);
                int left = 0;
                while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                    if (msg->msg != CURLMSG_DONE) continue;
                    auto it = std::find_if(transfers.begin(), transfers.end(), [&](const auto& t) {
                        return t->easy == msg->easy_handle;
                    });
                    if (it == transfers.end()) continue;
                    done.push_back({(*it)->id, response_of(**it, msg->data.result)});
                    drop(it);
                }
            }
            if (!done.empty()) {
                std::lock_guard<std::mutex> g(lock);
                for (Finished& f : done) finished.push_back(std::move(f));
                done.clear();
            }
            if (transfers.empty()) {
                if (multi) {
                    CURLM* m = nullptr;
                    {
                        std::lock_guard<std::mutex> g(multi_lock);
                        m = multi;
                        multi = nullptr;
                    }
                    curl_multi_cleanup(m);
                }
                continue;
            }
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
    }

    // Main thread, once a pump: the answers that came in, to their handlers.
    void poll() {
        if (handlers.empty()) return;
        {
            std::lock_guard<std::mutex> g(lock);
            if (finished.empty()) return;
            collected.swap(finished);
        }
        // A handler may send (answered from a later pump) or cancel one still to come.
        for (Finished& f : collected) {
            auto it = std::find_if(handlers.begin(), handlers.end(),
                                   [&](const auto& h) { return h.first == f.id; });
            if (it == handlers.end()) continue;  // cancelled
            Handler handler = std::move(it->second);
            handlers.erase(it);
            if (handler) handler(f.response);
        }
        collected.clear();
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    impl_->poller = ServiceQueue::instance().add_poller([impl = impl_.get()] { impl->poll(); });
}

HttpClient::~HttpClient() {
    ServiceQueue::instance().remove_poller(impl_->poller);
    cancel_all();
}

HttpClient& HttpClient::shared() {
    // Never destroyed: clients held in other statics cancel their transfers at exit.
    static HttpClient* client = new HttpClient;
    return *client;
}

namespace {
// Transfers still running for a world that is gone are dropped: a launch starts with none.
const eng::StaticReset shared_reset{[] { HttpClient::shared().cancel_all(); }};
}  // namespace

HttpClient::RequestId HttpClient::send(Request request, Handler handler) {
    const RequestId id = impl_->next_id++;
    impl_->handlers.emplace_back(id, std::move(handler));
    {
        std::lock_guard<std::mutex> g(impl_->lock);
        impl_->incoming.push_back({id, std::move(request)});
    }
    impl_->nudge();
    return id;
}

HttpClient::RequestId HttpClient::get(std::string url, Handler handler) {
    Request r;
    r.url = std::move(url);
    return send(std::move(r), std::move(handler));
}

void HttpClient::cancel(RequestId id) {
    auto& list = impl_->handlers;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& h) { return h.first == id; });
    if (it == list.end()) return;
    list.erase(it);
    {
        std::lock_guard<std::mutex> g(impl_->lock);
        impl_->cancels.push_back(id);
    }
    impl_->nudge();
}

void HttpClient::cancel_all() {
    if (impl_->handlers.empty()) return;
    impl_->handlers.clear();
    {
        std::lock_guard<std::mutex> g(impl_->lock);
        impl_->incoming.clear();
        impl_->cancels.clear();
        impl_->finished.clear();
        impl_->cancel_everything = true;
    }
    impl_->nudge();
}

std::size_t HttpClient::in_flight() const { return impl_->handlers.size(); }

}  // namespace platform
