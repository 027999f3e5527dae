#pragma once
// The one HTTP client every service client shares: transfers run on libcurl's multi interface and
// advance once per ServiceQueue pump, so a frame never waits for the network; every handler runs
// from the pump, on the main thread, never inside send().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpResponse {
    bool ok = false;         // the transfer completed with a 2xx status
    int status = 0;          // the HTTP status; 0 when no answer came
    bool timed_out = false;  // no complete answer within the request's timeout
    std::string error;       // why it is not ok: the transfer's error text or "HTTP <status>"
    std::string body;        // also kept for an error status (its error text)
};

class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;  // 0 is never a valid id

    struct Request {
        std::string method = "GET";
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::size_t max_response_bytes = std::size_t{4} << 20;  // a longer answer fails
        int timeout_ms = 10000;
        // Redirects are followed only when asked (a document read); an API call never is.
        bool follow_redirects = false;
    };

    static HttpClient& shared();

    RequestId send(Request request, Handler handler);
    RequestId get(std::string url, Handler handler);
    // The handler of a cancelled request never runs.
    void cancel(RequestId id);
    // Drops every transfer; none of their handlers runs.
    void cancel_all();
    std::size_t in_flight() const;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
