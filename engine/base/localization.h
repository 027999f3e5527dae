#pragma once
// Text tables per language, from assets/locales/<code>.json:
//   {"name": "English", "tables": {"sceneLevels": {"entryName": "text with {argName}"}}}
// Entries are found by table and entry name. Screens subscribe to hear when the language changes
// and fetch their texts again then, not every frame.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct Language {
    std::string code;  // file name without ".json"
    std::string name;  // display name ("English"); the code when the file has none
};

// One named argument of a formatted entry: "{name}" in the text is replaced by value.
struct LocArg {
    std::string name;
    std::string value;
};

class Localization {
public:
    // The profile key under which the app keeps the language last chosen (text, default "").
    static constexpr std::string_view kChosenLanguageKey = "chosenLanguage";

    // Loads on first use.
    static Localization& instance();

    // Scans assets/locales/*.json; damaged files are skipped with a warning. Keeps the current
    // language if it is still there, else picks "en", else the first. Subscribers are not told.
    void load();

    // Sorted by code, "en" first.
    const std::vector<Language>& languages() const { return languages_; }
    const std::string& current() const { return current_; }
    // False for an unknown code (the language stays). Subscribers hear of an actual change only.
    bool set_current(std::string_view code);

    // Counts every change of what get() returns (a language change, a reload), so a text fetched
    // earlier can tell that it is out of date.
    uint64_t revision() const { return revision_; }

    // A missing entry reads as its own name, with one warning per language, table and entry.
    std::string get(std::string_view table, std::string_view entry) const;
    // Whether a language's table holds the entry (no warning), and every table and entry name a
    // language holds, in order.
    bool has(std::string_view language, std::string_view table, std::string_view entry) const;
    std::vector<std::pair<std::string, std::string>> entries(std::string_view language) const;
    // get() with each "{name}" of args replaced by its value. Unknown placeholders stay as they
    // are; there are no escapes, and inserted values are not searched again.
    std::string format(std::string_view table, std::string_view entry,
                       const std::vector<LocArg>& args) const;
    static std::string substitute(std::string_view text, const std::vector<LocArg>& args);
    // The same into out, reusing its memory (labels that change often); text must not be in out.
    static void substitute(std::string_view text, const std::vector<LocArg>& args,
                           std::string& out);

    // Returns a token for unsubscribe(). A callback may unsubscribe itself while being called.
    int subscribe(std::function<void()> on_change);
    void unsubscribe(int token);
    int subscriber_count() const { return int(subscribers_.size()); }

private:
    Localization() = default;
    using Table = std::map<std::string, std::string, std::less<>>;
    using Tables = std::map<std::string, Table, std::less<>>;

    std::vector<Language> languages_;
    std::map<std::string, Tables, std::less<>> texts_;  // by language code
    std::string current_;
    const Tables* current_tables_ = nullptr;
    mutable std::set<std::string, std::less<>> warned_;
    std::map<int, std::function<void()>> subscribers_;
    int next_token_ = 1;
    uint64_t revision_ = 0;
};

}  // namespace eng
