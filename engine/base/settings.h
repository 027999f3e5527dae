#pragma once
// The game's configuration values: identifiers, board keys, service addresses, links. Read from
// assets/settings.json, then overridden key by key by settings.json in the data folder if there
// is one. Keys are dotted paths into nested objects ("services.time_url").
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/json.h"

namespace eng {

class Settings {
public:
    // Loads on first use.
    static Settings& instance();

    // Re-reads both files. A missing or damaged file is skipped with a warning in the log.
    void load();

    // The default comes back for a missing key or a value of another type. get_int takes whole
    // numbers only; get_number any number.
    std::string get_string(std::string_view key, std::string_view def = {}) const;
    std::int64_t get_int(std::string_view key, std::int64_t def = 0) const;
    double get_number(std::string_view key, double def = 0) const;
    bool get_bool(std::string_view key, bool def = false) const;
    // The texts of an object's members, by member name in the file's order (members of another
    // type are left out; empty for a missing key or one that is no object). Test values of the
    // members themselves ("key.member") take their place.
    std::vector<std::pair<std::string, std::string>> get_strings(std::string_view key) const;

    // Test values sit above both files and survive load() until cleared.
    void set_for_test(std::string_view key, Json value);
    void clear_for_test();

private:
    Settings() = default;
    const Json* find(std::string_view key) const;

    Json values_ = Json::object();
    std::map<std::string, Json, std::less<>> test_values_;
};

}  // namespace eng
