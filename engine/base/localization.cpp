/*
 * Loads the per-language text tables, answers lookups in the current language and tells
 * subscribers when that language changes. load() fills the tables and picks a language;
 * set_current() then moves a cached pointer to another language's tables, so get() needs no
 * language lookup. format() passes the text from get() through substitute(). Both load() and a
 * real language change raise the revision, but set_current() alone runs the callbacks.
 */
#include "engine/base/localization.h"

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"

namespace eng {

// The initializer runs once, on the first call. load() works on the new object directly and must
// not call instance(), which would re-enter this unfinished initialization.
Localization& Localization::instance() {
    // Never freed: labels destroyed after the statics still unsubscribe safely.
    static Localization* loc = [] {
        auto* l = new Localization;
        l->load();
        return l;
    }();
    return *loc;
}

void Localization::load() {
    // Everything is gathered in locals and moved into the members at the end, so the previous
    // texts stay in place while files are being read.
    std::vector<Language> languages;
    std::map<std::string, Tables, std::less<>> texts;
    std::error_code ec;
    auto dir = paths::assets_dir() / "locales";
    // A missing folder sets ec and the loop body never runs. An error while stepping ends the scan
    // but keeps the languages read so far.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& file = it->path();
        std::error_code file_ec;
        if (file.extension() != ".json" || !it->is_regular_file(file_ec)) continue;
        Json doc;
        std::string why;
        if (read_json_file(file, doc, {}, &why) && !doc.is_object()) why = "not an object";
        // A failed read leaves doc as the null it started as, so this one test catches unreadable
        // files as well as valid JSON of another type; why already holds the matching reason.
        if (!doc.is_object()) {
            log::warning("localization: ignoring damaged " + file.string() + " (" + why + ")");
            continue;
        }
        std::string code = file.stem().string();
        Tables tables;
        if (auto t = doc.find("tables"); t != doc.end() && t->is_object()) {
            for (auto table = t->begin(); table != t->end(); ++table) {
                if (!table->is_object()) continue;
                Table& entries = tables[table.key()];
                for (auto e = table->begin(); e != table->end(); ++e) {
                    // Values that are not strings are dropped, so get() later treats them as
                    // missing entries.
                    if (e->is_string()) entries.emplace(e.key(), e->get<std::string>());
                }
            }
        }
        languages.push_back({code, read_string(doc, "name", code)});
        texts.insert_or_assign(code, std::move(tables));
    }
    // The first test puts "en" ahead of everything and the second orders the rest: de, en, fr
    // becomes en, de, fr. The fallback in load() relies on this by taking the front element.
    std::sort(languages.begin(), languages.end(), [](const Language& a, const Language& b) {
        if ((a.code == "en") != (b.code == "en")) return a.code == "en";
        return a.code < b.code;
    });

    languages_ = std::move(languages);
    texts_ = std::move(texts);
    ++revision_;
    // After a reload, texts that are still missing are worth one new warning.
    warned_.clear();
    // On the first load current_ is empty and normally matches no file, so the front language is
    // chosen. With no languages at all it becomes empty.
    if (!texts_.count(current_)) current_ = languages_.empty() ? "" : languages_.front().code;
    auto it = texts_.find(current_);
    // The pointer must be found afresh after texts_ is replaced, since the tables it pointed to
    // are gone. Null makes get() fall through to the entry's name.
    current_tables_ = it == texts_.end() ? nullptr : &it->second;
    if (languages_.empty()) log::warning("localization: no languages in " + dir.string());
}

bool Localization::set_current(std::string_view code) {
    auto it = texts_.find(code);
    if (it == texts_.end()) return false;
    if (current_ == code) return true;
    // Code, tables and revision all change before the first callback, so a subscriber that calls
    // get() already receives the new language.
    current_ = std::string(code);
    current_tables_ = &it->second;
    ++revision_;

    // Each callback is looked up again before its call, so one that unsubscribes another
    // (or subscribes a new one) during the notification is respected.
    std::vector<int> tokens;
    // Tokens are listed up front in ascending order, which is the order of subscription. Someone
    // who subscribes during the notification is not in the list and first hears of the next
    // change.
    tokens.reserve(subscribers_.size());
    for (const auto& [token, fn] : subscribers_) tokens.push_back(token);
    for (int token : tokens) {
        auto found = subscribers_.find(token);
        if (found == subscribers_.end()) continue;
        auto fn = found->second;  // the callback may unsubscribe itself
        fn();
    }
    return true;
}

std::string Localization::get(std::string_view table, std::string_view entry) const {
    if (current_tables_) {
        if (auto t = current_tables_->find(table); t != current_tables_->end()) {
            if (auto e = t->second.find(entry); e != t->second.end()) return e->second;
        }
    }
    // The key, such as "en/menu/start", includes the language, so the same gap is reported
    // separately for another language. warned_ is mutable because this const method records the
    // key.
    std::string key = current_ + "/";
    key.append(table).append("/").append(entry);
    if (warned_.insert(key).second) log::warning("localization: missing text " + key);
    return std::string(entry);
}

// Looks in the named language, whichever one is current, without the fallback get() has.
bool Localization::has(std::string_view language, std::string_view table,
                       std::string_view entry) const {
    auto lang = texts_.find(language);
    if (lang == texts_.end()) return false;
    auto t = lang->second.find(table);
    return t != lang->second.end() && t->second.find(entry) != t->second.end();
}

std::vector<std::pair<std::string, std::string>> Localization::entries(
    std::string_view language) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto lang = texts_.find(language);
    if (lang == texts_.end()) return out;
    // Both maps are sorted, so the pairs come out by table name and then by entry name.
    for (const auto& [table, names] : lang->second)
        for (const auto& [entry, text] : names) out.emplace_back(table, entry);
    return out;
}

std::string Localization::format(std::string_view table, std::string_view entry,
                                 const std::vector<LocArg>& args) const {
    return substitute(get(table, entry), args);
}

std::string Localization::substitute(std::string_view text, const std::vector<LocArg>& args) {
    std::string out;
    substitute(text, args, out);
    return out;
}

void Localization::substitute(std::string_view text, const std::vector<LocArg>& args,
                              std::string& out) {
    // Clearing keeps the capacity for reuse. It also wipes the old contents at once, so out must
    // not be one of the strings in args either.
    out.clear();
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t open = text.find('{', pos);
        if (open == std::string_view::npos) break;
        std::size_t close = text.find('}', open + 1);
        // A brace that is never closed ends the search, and the final append copies it with the
        // rest of the text.
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        std::string_view name = text.substr(open + 1, close - open - 1);
        // If two arguments share a name, the first one is used.
        auto arg = std::find_if(args.begin(), args.end(),
                                [&](const LocArg& a) { return a.name == name; });
        if (arg != args.end()) {
            out.append(arg->value);
            // Continues after the closing brace in the source text, so braces inside the value are
            // not expanded. "Hi {n}!" with n = "{n}" gives "Hi {n}!".
            pos = close + 1;
        } else {
            // Keep the brace and look again just after it ("{{x}" still finds "{x}").
            out.push_back('{');
            pos = open + 1;
        }
    }
    out.append(text.substr(pos));
}

// Tokens count up from 1 and are not handed out again, so unsubscribing with an old token cannot
// remove a later subscriber. The callback is not run on subscribing.
int Localization::subscribe(std::function<void()> on_change) {
    int token = next_token_++;
    subscribers_.emplace(token, std::move(on_change));
    return token;
}

// Erasing an unknown or already removed token does nothing.
void Localization::unsubscribe(int token) { subscribers_.erase(token); }

}  // namespace eng
