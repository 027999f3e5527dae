// air-defence-services --port N --db FILE [--host 127.0.0.1] [--config FILE]
//     [--public-keys K1,K2,...] [--clock-offset-ms N]: the game-services core over HTTP/JSON.
// Prints "listening on HOST:PORT" once it accepts (--port 0 picks a free port) and stops cleanly
// on SIGTERM or SIGINT. --config names the remote configuration's file of environments (without
// it no environment has a document); --public-keys the public boards (the game's five by
// default); --clock-offset-ms runs the service's clock that far ahead of this machine's (behind
// when negative), for tests of the weekly spans and the time answer.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/http_server.h"
#include "services/backend/public_leaderboard.h"
#include "services/backend/service.h"

namespace {

constexpr const char* kUsage =
    "usage: air-defence-services --port N --db FILE [--host 127.0.0.1] [--config FILE]\n"
    "       [--public-keys K1,K2,...] [--clock-offset-ms N]";
// A clock moved by more than a century is no test of anything.
constexpr std::int64_t kMaxClockOffsetMs = 100LL * 366 * 24 * 60 * 60 * 1000;

struct Flags {
    std::optional<int> port;
    std::string db;
    std::string host = "127.0.0.1";
    std::string config;
    std::vector<std::string> public_keys;
    std::int64_t clock_offset_ms = 0;
};

std::optional<std::int64_t> parse_offset(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 13) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxClockOffsetMs) return std::nullopt;
    return negative ? -value : value;
}

// Comma-separated keys of 64 hexadecimal digits; nullopt when one is not.
std::optional<std::vector<std::string>> parse_keys(std::string_view text) {
    std::vector<std::string> keys;
    while (true) {
        const auto comma = text.find(',');
        const std::string_view key = text.substr(0, comma);
        if (!backend::PublicLeaderboard::is_public_key(key)) return std::nullopt;
        keys.emplace_back(key);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return keys;
}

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
        if (flag != "--port" && flag != "--db" && flag != "--host" && flag != "--config" &&
            flag != "--public-keys" && flag != "--clock-offset-ms") {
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
        } else if (flag == "--config") {
            if (value.empty()) {
                why = "--config needs a file name";
                return false;
            }
            flags.config = value;
        } else if (flag == "--public-keys") {
            auto keys = parse_keys(value);
            if (!keys) {
                why = "--public-keys takes keys of 64 hexadecimal digits separated by commas";
                return false;
            }
            flags.public_keys = std::move(*keys);
        } else if (flag == "--clock-offset-ms") {
            auto offset = parse_offset(value);
            if (!offset) {
                why = "--clock-offset-ms takes a whole number of milliseconds within a century, not " +
                      std::string(value);
                return false;
            }
            flags.clock_offset_ms = *offset;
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

    backend::Service::Options options;
    options.public_keys = flags.public_keys;
    if (!flags.config.empty() &&
        !backend::Service::read_config_file(flags.config, options.config_documents, why)) {
        std::fprintf(stderr, "air-defence-services: %s\n", why.c_str());
        return 1;
    }
    if (flags.clock_offset_ms != 0) {
        options.clock = [offset = flags.clock_offset_ms] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + offset;
        };
    }

    std::unique_ptr<backend::Service> service;
    try {
        service = std::make_unique<backend::Service>(flags.db, std::move(options));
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
