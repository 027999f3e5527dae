#pragma once
// Starts the analytics: before its first frame it initialises the online-services core, waits
// for it, and then starts the data collection (ConsentGiven). A core that fails to start starts
// no collection.
#include "engine/core/component.h"

class AnalyticsInit : public eng::Component {
public:
    // Starts analytics data collection.
    void ConsentGiven();
    // Calls ConsentGiven(); nothing calls it.
    void AskForConsent();

    void start() override;

private:
    eng::Routine StartUp();
    bool answered_ = false;
    bool ok_ = false;
};
