#pragma once
// Where TimeAPI gets the time service's answer. With the setting "services.time_url" empty the
// game-services server answers when "services.game_services_url" names one (its /api/ip), else
// the core in-process from this machine's clock and zone; with an address, a GET through the
// shared HTTP client asks it. Either way the answer is delivered from the
// ServiceQueue pump, on the main thread, never inside the call that asked.
//
// Tests install a ScriptedTimeSource: answers and failures in order, a latency in pumps, and the
// calls it got.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace timeapi {

struct TimeAnswer {
    bool ok = false;
    std::string error;  // why it is not ok
    std::string body;   // the answer's JSON text when ok
};

class TimeSource {
public:
    using Handler = std::function<void(const TimeAnswer&)>;
    virtual ~TimeSource() = default;
    // Asks once; the handler runs from a later pump.
    virtual void get(const std::string& url, Handler handler) = 0;
};

// The in-process answer (backend::time_answer_now), posted to the ServiceQueue.
class LocalTimeSource : public TimeSource {
public:
    void get(const std::string& url, Handler handler) override;
};

// A GET of the address (or, for an empty one, of resolve_time_url's) through
// platform::HttpClient::shared().
class HttpTimeSource : public TimeSource {
public:
    void get(const std::string& url, Handler handler) override;
};

class ScriptedTimeSource : public TimeSource {
public:
    void get(const std::string& url, Handler handler) override;

    // The next calls' outcomes, in order; a call with nothing scripted fails with "no answer".
    void push_answer(std::string body);
    void push_failure(std::string error);
    // An answer arrives no sooner than this many pumps after the call (0: the next pump).
    void set_latency_pumps(int pumps) { latency_ = pumps < 0 ? 0 : pumps; }

    struct Call {
        std::string url;
        std::uint64_t pump;  // ServiceQueue pumps done when it was asked
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    std::deque<TimeAnswer> script_;
    std::vector<Call> calls_;
    int latency_ = 0;
};

// The address a time request goes to: the given one; for an empty one the game-services
// server's /api/ip when "services.game_services_url" names a server; else empty (in-process).
std::string resolve_time_url(const std::string& url);

// The installed source, or else the one the address calls for.
TimeSource& time_source(const std::string& url);
void install_time_source(std::unique_ptr<TimeSource> source);
// Installs a fresh scripted source and returns it (tests).
ScriptedTimeSource& install_scripted_time_source();

}  // namespace timeapi
