/*
 * Holds the one installed analytics client, creating a LocalAnalytics on first use, and records
 * the calls made to that local client.
 */
#include "services/platform/analytics.h"

#include "engine/base/log.h"
#include "engine/core/static_reset.h"

namespace platform {

void LocalAnalytics::start_data_collection() {
    // Recorded before the early return, so a repeated start shows in calls() though it changes
    // nothing else.
    calls_.emplace_back("start_data_collection");
    if (collecting_) return;
    collecting_ = true;
    eng::log::info("Analytics data collection started");
}

namespace {
std::unique_ptr<Analytics>& installed_client() {
    static std::unique_ptr<Analytics> client;
    return client;
}
// A launch starts on the default client, made on first use.
const eng::StaticReset client_reset{[] { installed_client().reset(); }};
}  // namespace

Analytics& analytics() {
    auto& client = installed_client();
    if (!client) client = std::make_unique<LocalAnalytics>();
    return *client;
}

void install_analytics(std::unique_ptr<Analytics> client) { installed_client() = std::move(client); }

LocalAnalytics& install_local_analytics() {
    auto client = std::make_unique<LocalAnalytics>();
    // Taken before the move, which hands over ownership but leaves the object in place; it stays
    // valid until the next install or reset.
    LocalAnalytics& ref = *client;
    installed_client() = std::move(client);
    return ref;
}

}  // namespace platform
