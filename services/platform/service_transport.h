#pragma once
// How the game-services client reaches the core: one request protocol (services/backend/
// service.h), two ways to carry it. In-process (the default) a worker thread owns the core on a
// file in the data folder; over HTTP the shared client speaks to air-defence-services. Either way
// answers come back from the ServiceQueue pump, on the main thread, never inside send().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "services/backend/service.h"

namespace platform {

struct TransportAnswer {
    enum class Failure : std::uint8_t {
        None,     // the service answered (any status)
        Timeout,  // no answer in time
        Network,  // the service could not be reached
    };
    Failure failure = Failure::None;
    int status = 0;  // the service's status when it answered
    std::string body;
};

class ServiceTransport {
public:
    using Done = std::function<void(const TransportAnswer&)>;

    virtual ~ServiceTransport() = default;
    // Requests are answered in the order they were sent. After the transport is destroyed no
    // answer is delivered.
    virtual void send(backend::Request request, Done done) = 0;
    // Requests sent and not yet answered.
    virtual std::size_t in_flight() const = 0;
};

// Lockstep (headless runs): a pump waits for the in-process core to answer every request sent
// before it, so a run with the same input gets its answers in the same frames every time. Off,
// the game never waits for the core.
void set_service_lockstep(bool on);
bool service_lockstep();

// The core on this database file (":memory:" keeps it in memory), opened by the worker thread on
// its first request. Destroying the transport waits for the request running, drops the rest.
std::unique_ptr<ServiceTransport> make_in_process_transport(std::filesystem::path db_file);

// air-defence-services at this address ("http://127.0.0.1:8080"); the token travels as
// "Authorization: Bearer <token>".
std::unique_ptr<ServiceTransport> make_http_transport(std::string base_url, int timeout_ms = 10000);

}  // namespace platform
