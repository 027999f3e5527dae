// air-defence-services --port N --db FILE [--host 127.0.0.1]: the game-services core over
// HTTP/JSON. Prints "listening on HOST:PORT" once it accepts (--port 0 picks a free port) and
// stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "server/http_server.h"
#include "services/backend/service.h"

namespace {

constexpr const char* kUsage = "usage: air-defence-services --port N --db FILE [--host 127.0.0.1]";

struct Flags {
    std::optional<int> port;
    std::string db;
    std::string host = "127.0.0.1";
};

std::optional<int> parse_port(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return std::nullopt;
    return value;
}

// False (with why) on an unknown flag, a missing or bad value, or a missing required flag.
bool parse_flags(int argc, char** argv, Flags& flags, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag != "--port" && flag != "--db" && flag != "--host") {
            why = "unknown flag " + std::string(flag);
            return false;
        }
        if (i + 1 >= argc) {
            why = std::string(flag) + " needs a value";
            return false;
        }
        const std::string_view value = argv[++i];
        if (flag == "--port") {
            flags.port = parse_port(value);
            if (!flags.port) {
                why = "--port takes a whole number from 0 to 65535, not " + std::string(value);
                return false;
            }
        } else if (flag == "--db") {
            if (value.empty()) {
                why = "--db needs a file name";
                return false;
            }
            flags.db = value;
        } else {
            if (value.empty()) {
                why = "--host needs an address";
                return false;
            }
            flags.host = value;
        }
    }
    if (!flags.port) {
        why = "--port is required";
        return false;
    }
    if (flags.db.empty()) {
        why = "--db is required";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Flags flags;
    std::string why;
    if (!parse_flags(argc, argv, flags, why)) {
        std::fprintf(stderr, "air-defence-services: %s\n%s\n", why.c_str(), kUsage);
        return 2;
    }

    // The signals wait for one thread of their own: the server's threads, started later, inherit
    // the mask, and stop() is not safe inside a signal handler.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // A client that hangs up mid-answer must not end the server.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<backend::Service> service;
    try {
        service = std::make_unique<backend::Service>(flags.db);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "air-defence-services: %s\n", e.what());
        return 1;
    }

    httplib::Server http;
    server::serve(http, *service);
    int port = *flags.port;
    if (port == 0) {
        port = http.bind_to_any_port(flags.host);
        if (port <= 0) port = -1;
    } else if (!http.bind_to_port(flags.host, port)) {
        port = -1;
    }
    if (port < 0) {
        std::fprintf(stderr, "air-defence-services: cannot listen on %s:%d\n", flags.host.c_str(),
                     *flags.port);
        return 1;
    }

    std::atomic<bool> signalled{false};
    std::thread watcher([&http, &stop_signals, &signalled] {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        signalled = true;
        http.stop();
    });
    std::printf("listening on %s:%d\n", flags.host.c_str(), port);
    std::fflush(stdout);
    const bool served = http.listen_after_bind();
    // Wakes the watcher when the server ended by itself.
    if (!signalled) kill(getpid(), SIGTERM);
    watcher.join();
    service.reset();  // closes the database before the exit
    if (!served && !signalled) {
        std::fprintf(stderr, "air-defence-services: the server stopped accepting\n");
        return 1;
    }
    return 0;
}
