/*
 * Keeps the installed online-services core and implements the local one, whose calls are recorded
 * at once but take effect only when the ServiceQueue pump runs their completions. Those
 * completions share the state block rather than the core, so they can outlive it. Completions run
 * in the order queued: initialize() followed by sign_in_anonymously() in one frame succeeds in one
 * pump, while the reverse order fails the sign-in.
 */
#include "services/platform/services_core.h"

#include "engine/base/log.h"
#include "engine/core/static_reset.h"
#include "services/platform/service_queue.h"

namespace platform {

LocalServicesCore::LocalServicesCore() : state_(std::make_shared<State>()) {}

void LocalServicesCore::initialize(Done done) {
    calls_.emplace_back("initialize");
    ServiceQueue::instance().post([state = state_, done = std::move(done)] {
        state->initialized = true;
        eng::log::info("Services core initialised");
        if (done) done(true);
    });
}

void LocalServicesCore::sign_in_anonymously(Done done) {
    calls_.emplace_back("sign_in_anonymously");
    // Decided when the answer comes, as a real sign-in would be.
    ServiceQueue::instance().post([state = state_, done = std::move(done)] {
        // A core set offline between the call and the pump fails here; the handler is still
        // called, with false.
        bool ok = state->initialized && !state->offline;
        if (ok) {
            state->signed_in = true;
            eng::log::info("Signed in anonymously");
        } else {
            eng::log::warning(state->initialized
                                  ? "Anonymous sign-in failed: offline"
                                  : "Anonymous sign-in failed: core not initialised");
        }
        if (done) done(ok);
    });
}

// A signed-in core is always initialised: set_state(false, true) leaves both flags false.
// Completions already queued still run later and can change the flags again.
void LocalServicesCore::set_state(bool initialized, bool signed_in) {
    state_->initialized = initialized;
    state_->signed_in = initialized && signed_in;
}

namespace {
std::unique_ptr<ServicesCore>& installed_core() {
    static std::unique_ptr<ServicesCore> core;
    return core;
}
// A launch starts on the default core, made on first use.
const eng::StaticReset core_reset{[] { installed_core().reset(); }};
}  // namespace

// The reference holds until the next install or reset. Installing null brings back a new local
// core on the next call here.
ServicesCore& services_core() {
    auto& core = installed_core();
    if (!core) core = std::make_unique<LocalServicesCore>();
    return *core;
}

void install_services_core(std::unique_ptr<ServicesCore> core) {
    installed_core() = std::move(core);
}

LocalServicesCore& install_local_services_core() {
    auto core = std::make_unique<LocalServicesCore>();
    // Taken before the move; the object itself stays where it is, so the reference remains good.
    LocalServicesCore& ref = *core;
    installed_core() = std::move(core);
    return ref;
}

}  // namespace platform
