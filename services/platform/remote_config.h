#pragma once
// Remote configuration: a document of key -> value fetched from the server, read through typed
// getters with defaults. Every fetch ends in one fetch-completed event that tells where the values
// came from: "remote" only for a successful read by an initialised, signed-in, online services
// core; otherwise the last values the server gave ("cached") or none at all ("default", every
// getter returns its default). Events are delivered by the ServiceQueue pump, on the main thread,
// never inside the call that asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace platform {

enum class ConfigOrigin : std::uint8_t { Default, Cached, Remote };
// "default", "cached", "remote".
std::string_view origin_name(ConfigOrigin origin);

// A read-only snapshot of a configuration document; cheap to copy.
class ConfigValues {
public:
    ConfigValues() = default;
    explicit ConfigValues(std::shared_ptr<const eng::Json> document);

    bool empty() const;
    bool has_key(std::string_view key) const;
    // The default comes back for a missing key or a value of another type. Booleans also take the
    // texts "true" and "false" (any case); numbers take whole floats for ints and any number in
    // range for floats.
    bool get_bool(std::string_view key, bool def = false) const;
    std::int64_t get_int(std::string_view key, std::int64_t def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view def = {}) const;
    // The whole document (an empty object when there are no values).
    const eng::Json& document() const;

private:
    std::shared_ptr<const eng::Json> doc_;
};

struct FetchResult {
    ConfigOrigin origin = ConfigOrigin::Default;
    ConfigValues config;
    // Why the server's values were not used; empty for origin Remote.
    std::string error;
};

class RemoteConfig {
public:
    using Handler = std::function<void(const FetchResult&)>;
    using Subscription = std::uint32_t;  // 0 is never a valid subscription

    virtual ~RemoteConfig() = default;

    // Every handler hears every fetch's completion (whoever asked), until it unsubscribes.
    virtual Subscription subscribe_fetch_completed(Handler handler) = 0;
    virtual void unsubscribe(Subscription subscription) = 0;
    // Starts a fetch; returns at once. The attributes are JSON objects (the game sends empty ones).
    virtual void fetch(const eng::Json& user_attributes, const eng::Json& app_attributes) = 0;
    void fetch() { fetch(eng::Json::object(), eng::Json::object()); }

    // The values of the last completed fetch.
    virtual const ConfigValues& config() const = 0;
    bool get_bool(std::string_view key, bool def = false) const {
        return config().get_bool(key, def);
    }
    std::int64_t get_int(std::string_view key, std::int64_t def = 0) const {
        return config().get_int(key, def);
    }
    float get_float(std::string_view key, float def = 0.0f) const {
        return config().get_float(key, def);
    }
    std::string get_string(std::string_view key, std::string_view def = {}) const {
        return config().get_string(key, def);
    }
};

// The installed client (a LocalRemoteConfig until another is installed). Main thread only.
RemoteConfig& remote_config();
void install_remote_config(std::unique_ptr<RemoteConfig> client);

}  // namespace platform
