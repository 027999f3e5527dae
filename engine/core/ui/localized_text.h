#pragma once
// A label bound to an entry of the localisation tables: table and entry name, with named
// arguments. It shows the entry in the current language and shows it again when the language
// changes; code that fills in numbers sets the arguments, and only a changed value is shown anew:
//   LocalizedText& waves = LocalizedText::bind(label, "sceneBattle", "waves");
//   waves.set_arg("waves", plain_int(n));  // "WAVES:{waves}" -> "WAVES:7"
// It listens to the language while it is live (enabled, on an active object) and catches up when
// it comes back; once destroyed it is never called again. Arguments are drawn with the entry's
// markup: text from outside the game belongs in a label with rich = false.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/localization.h"
#include "engine/core/component.h"
#include "engine/core/ui/graphics.h"

namespace eng {

class LocalizedText : public Component {
public:
    LocalizedText() = default;
    LocalizedText(const LocalizedText& o);  // a clone listens on its own
    ~LocalizedText() override;

    // The binding of a label (added to its object when it has none), set to the entry with these
    // arguments (others it had stay) and shown.
    static LocalizedText& bind(Text& label, std::string_view table, std::string_view entry,
                               const std::vector<LocArg>& args = {});

    // The label written; when unset, the Text on this object.
    Ref<Text> text;

    const std::string& table() const { return table_; }
    const std::string& entry() const { return entry_; }
    // Shows another entry (of the same table unless one is given); the arguments stay. The entry
    // already shown, in the current language, costs a compare.
    void set_entry(std::string_view entry);
    void set_entry(std::string_view table, std::string_view entry);
    // One named argument; shown anew only when its value changed.
    void set_arg(std::string_view name, std::string_view value);
    // Fetches the entry again and shows it (what a language change does).
    void refresh();

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    // Sets the argument; true when its value changed.
    bool put_arg(std::string_view name, std::string_view value);
    void show();
    void listen();
    void stop_listening();

    std::string table_, entry_;
    std::string pattern_;  // the entry's text as fetched at revision_
    uint64_t revision_ = 0;
    std::vector<LocArg> args_;
    std::string shown_;
    int token_ = 0;
};

}  // namespace eng
