#pragma once
// A text of the localisation tables that a screen follows: a table and an entry, and one listener
// that hears the entry's translation when it starts listening, when the entry changes and when
// the language changes. A button label that switches between two entries ("Equip" and
// "Equiped") holds one and writes what it hears into its label.
#include <functional>
#include <string>
#include <string_view>

class LocalizedString {
public:
    using Listener = std::function<void(const std::string& translatedValue)>;

    LocalizedString(std::string_view table, std::string_view entry);
    // A copy (a cloned screen) points at the same entry and listens on its own.
    LocalizedString(const LocalizedString& other);
    LocalizedString& operator=(const LocalizedString&) = delete;
    ~LocalizedString();

    const std::string& table() const { return table_; }
    const std::string& entry() const { return entry_; }
    // The translation in the current language.
    std::string value() const;

    // Points at another entry of the table; the listener hears its translation. The entry
    // already pointed at costs a compare (screens set it every frame).
    void set_entry(std::string_view entry);

    // One listener at a time; it hears the current translation at once.
    void subscribe(Listener on_changed);
    void unsubscribe();
    bool has_listener() const { return token_ != 0; }

private:
    void notify();

    std::string table_, entry_;
    Listener listener_;
    int token_ = 0;
};
