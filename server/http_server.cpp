#include "server/http_server.h"

#include <sys/socket.h>

#include <string>
#include <string_view>

namespace server {

namespace {

constexpr const char* kJson = "application/json";

std::string error_body(std::string_view text) {
    return std::string("{\"error\":\"") + std::string(text) + "\"}";
}

// Errors httplib answers itself (a body over the bound, a request it cannot read) carry the
// service's error form too.
std::string_view reason(int status) {
    switch (status) {
        case 400: return "the request could not be read";
        case 404: return "no such resource";
        case 405: return "method not allowed here";
        case 413: return "the body is larger than 1 MiB";
        default: return "the request failed";
    }
}

}  // namespace

backend::Request to_service_request(const httplib::Request& request) {
    backend::Request out;
    out.method = request.method;
    out.path = request.path;
    const auto mark = request.target.find('?');
    if (mark != std::string::npos) out.query = request.target.substr(mark + 1);
    if (request.has_header("Authorization")) {
        const std::string value = request.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        // Any other form stays as it is, so it is refused as a token rather than ignored.
        out.token = value.compare(0, kBearer.size(), kBearer) == 0 ? value.substr(kBearer.size())
                                                                    : value;
    }
    out.body = request.body;
    return out;
}

namespace {
constexpr std::size_t kWorkers = 64;
constexpr time_t kKeepAliveSeconds = 1;
}  // namespace

void serve(httplib::Server& http, backend::Service& service) {
    http.set_payload_max_length(backend::kMaxBodyBytes);
    // SO_REUSEADDR alone: a restart binds again past TIME_WAIT, but a port another server holds
    // is refused (the library's default, SO_REUSEPORT, would share it with that server).
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Answers are small: no waiting to fill a segment.
    http.set_tcp_nodelay(true);
    // Each open connection holds a worker while it idles between requests: enough workers for
    // several games at once, and an idle connection let go soon.
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http.set_keep_alive_timeout(kKeepAliveSeconds);
    auto handler = [&service](const httplib::Request& request, httplib::Response& response) {
        const backend::Response answer = service.handle(to_service_request(request));
        response.status = answer.status;
        response.set_content(answer.body, kJson);
    };
    const std::string any = ".*";
    http.Get(any, handler);
    http.Post(any, handler);
    http.Put(any, handler);
    http.Patch(any, handler);
    http.Delete(any, handler);
    http.Options(any, handler);
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content(error_body(reason(response.status)), kJson);
    });
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content(error_body("internal error"), kJson);
        });
}

}  // namespace server
