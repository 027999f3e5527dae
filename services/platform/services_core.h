#pragma once
// The online-services core: initialise it, then sign in anonymously; remote configuration reads
// the server only for an initialised, signed-in, online core. Completions arrive through the
// ServiceQueue, never inside the call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ServicesCore {
public:
    using Done = std::function<void(bool ok)>;

    virtual ~ServicesCore() = default;
    virtual void initialize(Done done) = 0;
    virtual void sign_in_anonymously(Done done) = 0;
    virtual bool is_initialized() const = 0;
    virtual bool is_signed_in() const = 0;
    virtual bool is_online() const = 0;
};

// The local core: initialising always succeeds; signing in needs an initialised, online core.
// Tests script its state and read the calls it got.
class LocalServicesCore : public ServicesCore {
public:
    LocalServicesCore();

    void initialize(Done done) override;
    void sign_in_anonymously(Done done) override;
    bool is_initialized() const override { return state_->initialized; }
    bool is_signed_in() const override { return state_->signed_in; }
    bool is_online() const override { return !state_->offline; }

    // --- scripting ---
    void set_offline(bool offline) { state_->offline = offline; }
    // Skips the calls: the core is in this state at once.
    void set_state(bool initialized, bool signed_in);
    // "initialize" and "sign_in_anonymously", in the order they were made.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    struct State {
        bool initialized = false;
        bool signed_in = false;
        bool offline = false;
    };
    // Shared with queued completions, so a core replaced before they run is not touched.
    std::shared_ptr<State> state_;
    std::vector<std::string> calls_;
};

// The installed core (a LocalServicesCore until another is installed). Main thread only.
ServicesCore& services_core();
void install_services_core(std::unique_ptr<ServicesCore> core);
// Installs a fresh local core and returns it (tests).
LocalServicesCore& install_local_services_core();

}  // namespace platform
