/*
 * Runs one routine from start() that waits for the services core to answer, then either starts
 * data collection or logs an error.
 */
#include "campaign/online/analytics_init.h"

#include "engine/base/log.h"
#include "services/platform/analytics.h"
#include "services/platform/services_core.h"

void AnalyticsInit::ConsentGiven() { platform::analytics().start_data_collection(); }

void AnalyticsInit::AskForConsent() { ConsentGiven(); }

void AnalyticsInit::start() { start_routine(StartUp()); }

eng::Routine AnalyticsInit::StartUp() {
    eng::Ref<AnalyticsInit> self(this);
    // Cleared before the call, so an answer that arrives at once is not overwritten and the wait
    // below still ends.
    answered_ = false;
    platform::services_core().initialize([self](bool ok) {
        if (AnalyticsInit* a = self.get()) {
            a->answered_ = true;
            a->ok_ = ok;
        }
    });
    co_await eng::wait_until([this] { return answered_; });
    if (!ok_) {
        eng::log::error("Online services did not start: analytics not collecting");
        co_return;
    }
    ConsentGiven();
}
