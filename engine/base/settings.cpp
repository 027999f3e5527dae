#include "engine/base/settings.h"

#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/paths.h"

namespace eng {
namespace {
// Reads a settings file into out. Returns false (with a warning) unless it holds a JSON object;
// a missing file is only worth a warning when it is the one the game ships with.
bool read_file(const std::filesystem::path& file, bool required, Json& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (required) log::warning("settings: missing " + file.string());
        return false;
    }
    Json parsed;
    std::string why;
    if (read_json_file(file, parsed, {}, &why) && !parsed.is_object()) why = "not an object";
    if (!parsed.is_object()) {
        log::warning("settings: ignoring damaged " + file.string() + " (" + why + ")");
        return false;
    }
    out = std::move(parsed);
    return true;
}

// Objects merge field by field; any other value replaces what was there. The overriding values
// are moved, not copied, and nested objects wait in a list instead of a recursion.
void merge(Json& base, Json&& over) {
    std::vector<std::pair<Json*, Json*>> pending{{&base, &over}};
    while (!pending.empty()) {
        auto [into, from] = pending.back();
        pending.pop_back();
        for (auto it = from->begin(); it != from->end(); ++it) {
            auto found = into->find(it.key());
            if (found == into->end()) {
                into->emplace(it.key(), std::move(*it));
            } else if (!found->is_object() || !it->is_object()) {
                *found = std::move(*it);
            }
        }
        // Only now, with no key left to add to this object, are pointers to its members stable.
        for (auto it = from->begin(); it != from->end(); ++it) {
            if (!it->is_object()) continue;  // moved over above, or never an object
            auto found = into->find(it.key());
            if (found != into->end() && found->is_object()) pending.emplace_back(&*found, &*it);
        }
    }
}
}  // namespace

Settings& Settings::instance() {
    static Settings s;
    // A local static is initialised once, so load runs on the first call only; later re-reads need
    // an explicit load().
    static bool loaded = (s.load(), true);
    (void)loaded;
    return s;
}

void Settings::load() {
    Json values = Json::object();
    read_file(paths::assets_dir() / "settings.json", true, values);
    Json over;
    if (read_file(paths::data_dir() / "settings.json", false, over))
        merge(values, std::move(over));
    values_ = std::move(values);
}

const Json* Settings::find(std::string_view key) const {
    // Test values match on the full dotted key. One set for "services" does not affect a lookup of
    // "services.time_url".
    if (auto it = test_values_.find(key); it != test_values_.end()) return &it->second;
    const Json* node = &values_;
    while (true) {
        std::size_t dot = key.find('.');
        // For "services.time_url" the first round takes "services" and the second "time_url". With
        // no dot left, dot is npos and substr takes the whole rest.
        std::string_view part = key.substr(0, dot);
        // A key that goes on below a plain value, such as a number, counts as missing.
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        key.remove_prefix(dot + 1);
    }
}

std::string Settings::get_string(std::string_view key, std::string_view def) const {
    const Json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

std::vector<std::pair<std::string, std::string>> Settings::get_strings(std::string_view key) const {
    std::vector<std::pair<std::string, std::string>> out;
    const Json* obj = find(key);
    if (!obj || !obj->is_object()) return out;
    for (const auto& [name, value] : obj->items()) {
        const std::string text = get_string(std::string(key) + "." + name, "");
        if (value.is_string() || !text.empty()) out.emplace_back(name, text);
    }
    return out;
}

std::int64_t Settings::get_int(std::string_view key, std::int64_t def) const {
    std::int64_t out = 0;
    const Json* v = find(key);
    return v && json_to_int(*v, out) ? out : def;
}

double Settings::get_number(std::string_view key, double def) const {
    double out = 0;
    const Json* v = find(key);
    return v && json_to_number(*v, out) ? out : def;
}

bool Settings::get_bool(std::string_view key, bool def) const {
    const Json* v = find(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

void Settings::set_for_test(std::string_view key, Json value) {
    test_values_.insert_or_assign(std::string(key), std::move(value));
}

void Settings::clear_for_test() { test_values_.clear(); }

}  // namespace eng
