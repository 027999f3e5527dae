#pragma once
// Reading a request's query text ("span=weekly&max=30"), shared by the core's routes.
#include <optional>
#include <string_view>

namespace backend {

// The value of one query parameter (the last when repeated); nullopt when absent.
inline std::optional<std::string_view> query_value(std::string_view query, std::string_view key) {
    std::optional<std::string_view> found;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto eq = pair.find('=');
        if (pair.substr(0, eq) == key)
            found = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return found;
}

// 1 to 9 decimal digits.
inline bool parse_small_int(std::string_view text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace backend
