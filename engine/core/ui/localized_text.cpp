/*
 * Keeps a text label showing a localized entry with its named arguments filled in. The pattern is
 * cached along with the revision of the tables it came from, and show() fetches it again only when
 * that revision is out of date. While enabled, the component subscribes to Localization, which
 * calls show() through a callback holding its address, so it must unsubscribe before it goes away.
 */
#include "engine/core/ui/localized_text.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace eng {

// The subscription token is not copied: it belongs to the original's callback, and a copy
// subscribes for itself when enabled.
LocalizedText::LocalizedText(const LocalizedText& o)
    : Component(o),
      text(o.text),
      table_(o.table_),
      entry_(o.entry_),
      pattern_(o.pattern_),
      revision_(o.revision_),
      args_(o.args_),
      shown_(o.shown_) {}

LocalizedText::~LocalizedText() { stop_listening(); }

LocalizedText& LocalizedText::bind(Text& label, std::string_view table, std::string_view entry,
                                   const std::vector<LocArg>& args) {
    GameObject& obj = label.game_object();
    LocalizedText* b = obj.get_component<LocalizedText>();
    if (b && b->text && b->text.get() != &label) b = nullptr;  // it writes another label
    if (!b) b = &obj.add_component<LocalizedText>();
    bool changed = b->text.get() != &label;
    b->text = Ref<Text>(&label);
    // The |= evaluates put_arg() for every argument, even after one has changed.
    for (const LocArg& a : args) changed |= b->put_arg(a.name, a.value);
    if (changed) b->revision_ = 0;  // shown below even when the entry stays
    b->set_entry(table, entry);
    return *b;
}

void LocalizedText::set_entry(std::string_view entry) { set_entry(table_, entry); }

void LocalizedText::set_entry(std::string_view table, std::string_view entry) {
    // Repeating the same binding costs only compares while the cached pattern is current.
    if (table == table_ && entry == entry_ && revision_ == Localization::instance().revision())
        return;
    if (table != table_) table_.assign(table);
    if (entry != entry_) entry_.assign(entry);
    refresh();
}

bool LocalizedText::put_arg(std::string_view name, std::string_view value) {
    auto it = std::find_if(args_.begin(), args_.end(),
                           [&](const LocArg& a) { return a.name == name; });
    if (it == args_.end()) {
        args_.push_back({std::string(name), std::string(value)});
        return true;
    }
    if (it->value == value) return false;
    it->value.assign(value);
    return true;
}

void LocalizedText::set_arg(std::string_view name, std::string_view value) {
    // Only a real change redraws the label, and the cached pattern is reused if still current.
    if (put_arg(name, value)) show();
}

void LocalizedText::refresh() {
    revision_ = 0;
    show();
}

void LocalizedText::show() {
    if (entry_.empty()) return;  // not bound yet
    Localization& loc = Localization::instance();
    // Revisions start at 1 once the tables are loaded: 0 is never current.
    if (revision_ != loc.revision()) {
        pattern_ = loc.get(table_, entry_);
        revision_ = loc.revision();
    }
    Text* t = text.get();
    // Falls back to the Text on its own object and remembers it.
    if (!t && (t = game_object().get_component<Text>())) text = Ref<Text>(t);
    if (!t) return;
    Localization::substitute(pattern_, args_, shown_);
    t->set_text(shown_);
}

void LocalizedText::on_enable() {
    listen();
    // The language may have changed while it was not listening.
    if (revision_ != Localization::instance().revision()) show();
}

void LocalizedText::on_disable() { stop_listening(); }

void LocalizedText::on_destroy() { stop_listening(); }

void LocalizedText::listen() {
    // Holds one subscription at most, however often it is enabled.
    if (token_) return;
    token_ = Localization::instance().subscribe([this] { show(); });
}

void LocalizedText::stop_listening() {
    if (!token_) return;
    Localization::instance().unsubscribe(token_);
    // Zero means not listening, so disabling, destroying and the destructor can each call this in
    // turn.
    token_ = 0;
}

}  // namespace eng
