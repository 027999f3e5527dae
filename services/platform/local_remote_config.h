#pragma once
// The game's own remote-configuration client. The document is read from the address in the
// setting "services.remote_config_url": an http:// or https:// URL (a GET whose answer must have
// a 2xx status and a JSON object body), or a file path ("file://" prefix optional; a relative
// path is taken from the assets folder). With no address the game-services core answers with the
// document of the environment "services.environment" (default "production"): in-process (from
// assets/remote_config.json), or the server "services.game_services_url" names. HTTP reads go
// through the shared HttpClient and the core answers from its worker, so a frame never waits.
//
// The server's last values are kept as the cache (also in remote_config_cache.json in the data
// folder, so they outlive the run); a failed fetch answers with them, or with no values.
//
// Tests script it: the outcome of the next fetches, a latency in frames, and the calls it got.
// Offline and signed-out states are scripted on the LocalServicesCore.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/platform/remote_config.h"
#include "services/platform/service_transport.h"

namespace platform {

class LocalRemoteConfig : public RemoteConfig {
public:
    LocalRemoteConfig();
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    Subscription subscribe_fetch_completed(Handler handler) override;
    void unsubscribe(Subscription subscription) override;
    void fetch(const eng::Json& user_attributes, const eng::Json& app_attributes) override;
    using RemoteConfig::fetch;
    const ConfigValues& config() const override { return current_; }

    // --- scripting ---
    enum class Outcome : std::uint8_t {
        Read,    // read the configured address (the default)
        Fail,    // the read fails
        Serve,   // the server answers with the scripted document, nothing is read
    };
    void script_read() { outcome_ = Outcome::Read; }
    void script_failure(std::string why = "scripted failure");
    void script_document(eng::Json document);
    // A fetch completes no sooner than this many pumps after it was asked (0: the next pump).
    void set_latency_frames(int frames) { latency_frames_ = frames < 0 ? 0 : frames; }

    struct FetchCall {
        eng::Json user_attributes;
        eng::Json app_attributes;
        std::uint64_t pump;  // ServiceQueue pumps done when it was asked
    };
    const std::vector<FetchCall>& fetch_calls() const { return fetch_calls_; }
    std::size_t in_flight() const { return requests_.size(); }
    std::size_t subscribers() const { return handlers_.size(); }

    // Installs a fresh client as remote_config() and returns it (tests).
    static LocalRemoteConfig& install();

    // Where the cache lives; empty when there is no data folder.
    static std::filesystem::path cache_file();

private:
    struct Request;

    void poll();
    void start_read(Request& req);
    void ask_core(Request& req);
    void finish(Request& req);
    void deliver(const FetchResult& result);
    FetchResult fallback(std::string why);
    void store_cache(const std::shared_ptr<const eng::Json>& doc);

    std::vector<std::pair<Subscription, Handler>> handlers_;
    Subscription next_subscription_ = 1;
    std::vector<std::unique_ptr<Request>> requests_;
    std::vector<FetchCall> fetch_calls_;
    ConfigValues current_;
    ConfigValues cache_;
    bool cache_file_tried_ = false;
    Outcome outcome_ = Outcome::Read;
    std::string scripted_error_;
    std::shared_ptr<const eng::Json> scripted_doc_;
    int latency_frames_ = 0;
    std::uint32_t poller_ = 0;
    // The game-services core's transport, made on the first fetch that asks it; declared last so
    // it goes first and no answer reaches a request already gone.
    std::unique_ptr<ServiceTransport> core_;
};

}  // namespace platform
