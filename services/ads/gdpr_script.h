#pragma once
// The ad network's user-consent flow, where a scene holds it: update the consent information,
// load the form when one is available and show it while consent is required; after the form
// closes a fresh one is loaded (and shown only while consent is still required). Errors are only
// logged.
#include <memory>
#include <optional>

#include "engine/core/component.h"

namespace platform {
class ConsentForm;
struct AdError;
}  // namespace platform

class GDPRScript : public eng::Component {
public:
    // The last consent form loaded.
    std::shared_ptr<platform::ConsentForm> _consentForm;

    void start() override;

    void OnConsentInfoUpdated(const std::optional<platform::AdError>& error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form,
                           const std::optional<platform::AdError>& error);
    void OnShowForm(const std::optional<platform::AdError>& error);
};
