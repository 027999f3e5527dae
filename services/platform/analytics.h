#pragma once
// The analytics service of the online-services core: the game only starts its data collection
// (once the core is initialised). The local client keeps the collection on for the run and
// records its calls, so tests script and read it like the other clients.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Analytics {
public:
    virtual ~Analytics() = default;
    // Returns at once; starting again while collecting changes nothing.
    virtual void start_data_collection() = 0;
    virtual bool is_collecting() const = 0;
};

class LocalAnalytics : public Analytics {
public:
    void start_data_collection() override;
    bool is_collecting() const override { return collecting_; }

    // "start_data_collection", once per call, in order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    bool collecting_ = false;
    std::vector<std::string> calls_;
};

// The installed client (a LocalAnalytics until another is installed). Main thread only.
Analytics& analytics();
void install_analytics(std::unique_ptr<Analytics> client);
// Installs a fresh local client and returns it (tests).
LocalAnalytics& install_local_analytics();

}  // namespace platform
