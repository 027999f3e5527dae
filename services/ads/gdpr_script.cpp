/*
 * Runs the consent flow as a chain of callbacks: update the information, load a form, show it if
 * required, then load again after it closes. Each callback holds a Ref, so a result that arrives
 * after the component is gone is dropped. An error at any step ends the chain.
 */
#include "services/ads/gdpr_script.h"

#include "engine/base/log.h"
#include "services/ads/ad_network.h"

namespace {
std::string error_line(const platform::AdError& error) { return error.text(); }
}  // namespace

void GDPRScript::start() {
    platform::ConsentRequestParameters params;
    params.tag_for_under_age_of_consent = false;
    eng::Ref<GDPRScript> self(this);
    platform::ad_network().request_consent_info_update(
        params, [self](const std::optional<platform::AdError>& error) {
            if (GDPRScript* s = self.get()) s->OnConsentInfoUpdated(error);
        });
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<platform::AdError>& error) {
    if (error) {
        eng::log::error(error_line(*error));
        return;
    }
    // With no form available the flow ends here, without a log line.
    if (platform::ad_network().is_consent_form_available()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    eng::Ref<GDPRScript> self(this);
    platform::ad_network().load_consent_form(
        [self](std::shared_ptr<platform::ConsentForm> form,
               const std::optional<platform::AdError>& error) {
            if (GDPRScript* s = self.get()) s->OnLoadConsentForm(std::move(form), error);
        });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form,
                                   const std::optional<platform::AdError>& error) {
    // A null form without an error also ends the flow, but there is nothing to log.
    if (error || !form) {
        if (error) eng::log::error(error_line(*error));
        return;
    }
    // Stored before show(), so the form is still owned after this function returns.
    _consentForm = std::move(form);
    // The status is read anew after each load. Once it is no longer Required, the reloaded form is
    // only kept, which ends the cycle of showing and loading.
    if (platform::ad_network().consent_status() == platform::ConsentStatus::Required) {
        eng::Ref<GDPRScript> self(this);
        _consentForm->show([self](const std::optional<platform::AdError>& e) {
            if (GDPRScript* s = self.get()) s->OnShowForm(e);
        });
    }
}

void GDPRScript::OnShowForm(const std::optional<platform::AdError>& error) {
    if (error) {
        eng::log::error(error_line(*error));
        return;
    }
    LoadConsentForm();  // shown again only while consent is still required
}
