/*
 * Ties one listener to one table entry and calls it with the translation. Both a new entry and a
 * language change go through notify, which looks the text up at that moment.
 */
#include "campaign/store/localized_string.h"

#include "engine/base/localization.h"

LocalizedString::LocalizedString(std::string_view table, std::string_view entry)
    : table_(table), entry_(entry) {}

LocalizedString::LocalizedString(const LocalizedString& other)
    : table_(other.table_), entry_(other.entry_) {}

LocalizedString::~LocalizedString() { unsubscribe(); }

std::string LocalizedString::value() const {
    return eng::Localization::instance().get(table_, entry_);
}

void LocalizedString::set_entry(std::string_view entry) {
    if (entry == entry_) return;
    entry_.assign(entry);
    notify();
}

void LocalizedString::subscribe(Listener on_changed) {
    unsubscribe();
    // An empty function therefore just ends the previous listening.
    if (!on_changed) return;
    listener_ = std::move(on_changed);
    token_ = eng::Localization::instance().subscribe([this] { notify(); });
    notify();
}

void LocalizedString::unsubscribe() {
    if (token_ != 0) eng::Localization::instance().unsubscribe(token_);
    token_ = 0;
    listener_ = nullptr;
}

void LocalizedString::notify() {
    if (!listener_) return;
    // The listener may unsubscribe while it runs: it runs from a copy.
    Listener listener = listener_;
    listener(value());
}
