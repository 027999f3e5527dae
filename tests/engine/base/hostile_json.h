#pragma once
// JSON texts built to hurt a reader: nesting that would overflow a recursive walk, and objects
// with so many keys that an ordered object's linear key search turns quadratic.
#include <string>

namespace eng::test {

// [[[...]]] nested depth levels.
inline std::string deep_arrays(int depth) {
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

// {"a":{"a":...{"a":1}...}}, depth objects, with the innermost value given.
inline std::string deep_objects(int depth, const std::string& innermost = "1") {
    std::string text;
    text.reserve(std::size_t(depth) * 6 + innermost.size());
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += innermost;
    text.append(std::size_t(depth), '}');
    return text;
}

// {"k0":0,"k1":1,...} with the given number of keys.
inline std::string wide_object(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i > 0) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    text += '}';
    return text;
}

}  // namespace eng::test
