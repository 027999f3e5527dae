#include "services/platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/static_reset.h"
#include "services/platform/service_queue.h"

namespace platform {

namespace {

constexpr long kMaxHostConnections = 4;

constexpr long kMaxConnectTimeoutMs = 5000;
constexpr long kMaxRedirects = 5;

void curl_setup_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        RequestId id = 0;
        Handler handler;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string request_body;  // curl reads it while the transfer runs
        std::string body;
        std::size_t max_bytes = 0;
        bool too_large = false;
        bool done = false;
        CURLcode code = CURLE_OK;
        std::string start_error;  // set when the transfer never started
        char error[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            if (headers) curl_slist_free_all(headers);
        }
    };

    CURLM* multi = nullptr;  // made on the first transfer
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<RequestId> ready;  // reused between pumps
    RequestId next_id = 1;
    ServiceQueue::PollerId poller = 0;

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

    void detach(Transfer& t) {
        if (t.easy && multi && !t.start_error.size()) curl_multi_remove_handle(multi, t.easy);
    }

    bool start(Transfer& t, const Request& req) {
        curl_setup_once();
        if (!multi) {
            multi = curl_multi_init();
            // A burst (the statistics screen posts 26 reports at once) queues on a few reused
            // connections rather than opening one each: every open connection holds one of the
            // server's workers while it idles.
            if (multi) curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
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
            t.request_body = req.body;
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

    static HttpResponse response_of(Transfer& t) {
        HttpResponse r;
        if (!t.start_error.empty()) {
            r.error = t.start_error;
            return r;
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (t.code != CURLE_OK) {
            r.timed_out = t.code == CURLE_OPERATION_TIMEDOUT;
            if (t.too_large) {
                r.error = "the answer is longer than " + std::to_string(t.max_bytes) + " bytes";
            } else {
                r.error = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(t.code));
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

    // With nothing in flight the connections close: a burst of calls shares them, and no idle
    // connection is left holding a server open between the game's rare calls.
    void close_when_idle() {
        if (!transfers.empty() || !multi) return;
        curl_multi_cleanup(multi);
        multi = nullptr;
    }

    void poll() {
        if (transfers.empty()) return;
        if (multi) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                if (t) {
                    t->done = true;
                    t->code = msg->data.result;
                }
            }
        }
        ready.clear();
        for (const auto& t : transfers)
            if (t->done) ready.push_back(t->id);
        // A handler may send (appended, polled from the next pump) or cancel one still to come.
        for (RequestId id : ready) {
            auto it = std::find_if(transfers.begin(), transfers.end(),
                                   [id](const auto& t) { return t->id == id; });
            if (it == transfers.end()) continue;
            std::unique_ptr<Transfer> t = std::move(*it);
            transfers.erase(it);
            detach(*t);
            const HttpResponse response = response_of(*t);
            Handler handler = std::move(t->handler);
            t.reset();
            if (handler) handler(response);
        }
        close_when_idle();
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
    auto t = std::make_unique<Impl::Transfer>();
    t->id = impl_->next_id++;
    t->handler = std::move(handler);
    t->max_bytes = request.max_response_bytes;
    if (!impl_->start(*t, request)) {
        // Answered from the next pump like any other, never inside send().
        t->start_error = "cannot start a transfer";
        t->done = true;
    }
    const RequestId id = t->id;
    impl_->transfers.push_back(std::move(t));
    return id;
}

HttpClient::RequestId HttpClient::get(std::string url, Handler handler) {
    Request r;
    r.url = std::move(url);
    return send(std::move(r), std::move(handler));
}

void HttpClient::cancel(RequestId id) {
    auto& list = impl_->transfers;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& t) { return t->id == id; });
    if (it == list.end()) return;
    impl_->detach(**it);
    list.erase(it);
    impl_->close_when_idle();
}

void HttpClient::cancel_all() {
    for (auto& t : impl_->transfers) impl_->detach(*t);
    impl_->transfers.clear();
    impl_->close_when_idle();
}

std::size_t HttpClient::in_flight() const { return impl_->transfers.size(); }

}  // namespace platform
