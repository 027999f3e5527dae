#include "campaign/menu/locale_selector.h"

#include "engine/base/localization.h"

namespace {
// The tables load on first use, so asking for them is the wait for them.
bool localization_ready() {
    eng::Localization::instance();
    return true;
}
}  // namespace

void LocaleSelector::ChangeLocale(int localeID) {
    if (active) return;
    start_routine(SetLocale(localeID));
}

eng::Routine LocaleSelector::SetLocale(int localeID) {
    active = true;
    co_await eng::wait_until(localization_ready);
    eng::Localization& loc = eng::Localization::instance();
    const auto& languages = loc.languages();
    if (localeID >= 0 && std::size_t(localeID) < languages.size())
        loc.set_current(languages[std::size_t(localeID)].code);
    active = false;
}
