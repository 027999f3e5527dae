/*
 * Gives typed, defaulted reads over a shared configuration document and holds the one installed
 * RemoteConfig client. ConfigValues keeps either a JSON object or nothing, so its getters need
 * only a null check before they look up a key. The client is created on first use and dropped by
 * the static reset.
 */
#include "services/platform/remote_config.h"

#include "engine/core/static_reset.h"
#include "services/platform/local_remote_config.h"

namespace platform {

std::string_view origin_name(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Remote: return "remote";
        case ConfigOrigin::Cached: return "cached";
        case ConfigOrigin::Default: break;
    }
    return "default";
}

// Anything but an object is dropped here, which lets the lookups below call find() without
// checking the type.
ConfigValues::ConfigValues(std::shared_ptr<const eng::Json> document) : doc_(std::move(document)) {
    if (doc_ && !doc_->is_object()) doc_.reset();
}

// Tells whether a document is held, not whether it has keys: a document of {} is not empty.
bool ConfigValues::empty() const { return !doc_; }

const eng::Json& ConfigValues::document() const {
    static const eng::Json kEmpty = eng::Json::object();
    return doc_ ? *doc_ : kEmpty;
}

// A key whose value is null still counts as present.
bool ConfigValues::has_key(std::string_view key) const {
    return doc_ && doc_->find(key) != doc_->end();
}

namespace {
// Folds only A to Z, so the result does not depend on the locale.
bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

// "TRUE" reads as true, while the number 1 or the text "yes" gives def.
bool ConfigValues::get_bool(std::string_view key, bool def) const {
    if (!doc_) return def;
    auto it = doc_->find(key);
    if (it == doc_->end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    // A console may hand a boolean over as text.
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (ascii_iequals(text, "true")) return true;
        if (ascii_iequals(text, "false")) return false;
    }
    return def;
}

std::int64_t ConfigValues::get_int(std::string_view key, std::int64_t def) const {
    return doc_ ? eng::read_int(*doc_, key, def) : def;
}

float ConfigValues::get_float(std::string_view key, float def) const {
    return doc_ ? eng::read_float(*doc_, key, def) : def;
}

std::string ConfigValues::get_string(std::string_view key, std::string_view def) const {
    return doc_ ? eng::read_string(*doc_, key, def) : std::string(def);
}

namespace {
std::unique_ptr<RemoteConfig>& installed_client() {
    static std::unique_ptr<RemoteConfig> client;
    return client;
}
// A launch starts on the default client, made on first use.
const eng::StaticReset client_reset{[] { installed_client().reset(); }};
}  // namespace

RemoteConfig& remote_config() {
    auto& client = installed_client();
    if (!client) client = std::make_unique<LocalRemoteConfig>();
    return *client;
}

// Destroys the client installed before, so references to it end here; after a null,
// remote_config() makes a default one.
void install_remote_config(std::unique_ptr<RemoteConfig> client) {
    installed_client() = std::move(client);
}

LocalRemoteConfig& LocalRemoteConfig::install() {
    auto client = std::make_unique<LocalRemoteConfig>();
    LocalRemoteConfig& ref = *client;
    installed_client() = std::move(client);
    return ref;
}

}  // namespace platform
