#pragma once
// Records are ordered JSON objects (fields keep the order they were written in). Single-precision
// values are stored so that dump() writes their shortest round-trip text: 2.9f stays "2.9".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;

// Shortest text that reads back to the same float bits ("2.9", "1", "1e+20", "-0").
// NaN and infinities are written as "0" so a record stays valid JSON.
std::string float_text(float value);

// A JSON number that dumps with float_text's digits ("2.9"; whole values get nlohmann's ".0").
// NaN and infinities become 0.
Json json_float(float value);

// Bounds on a document read from outside (a file, the network, the profile). A document past any
// of them is refused before it is built: deep nesting would overflow the stack of the recursive
// copy, compare and dump, and every key of an ordered object is found by a linear search.
struct JsonLimits {
    std::size_t max_bytes = std::size_t(4) << 20;
    int max_depth = 64;             // objects and arrays nested in each other
    std::size_t max_keys = 10000;   // object members in the whole document
};

// The one way the game reads JSON text. False on malformed text or a document past the limits
// (out is then left untouched, and why, when given, says which); never throws.
bool parse_json(std::string_view text, Json& out, const JsonLimits& limits = {},
                std::string* why = nullptr);
// The same for a whole file; a file past max_bytes is refused before it is read.
bool read_json_file(const std::filesystem::path& file, Json& out, const JsonLimits& limits = {},
                    std::string* why = nullptr);

// Field readers: the default comes back when obj is not an object, the key is missing or the value
// has the wrong type. read_int also takes a whole float in range (5.0); read_float takes any number
// within float range.
float read_float(const Json& obj, std::string_view key, float def);
std::int64_t read_int(const Json& obj, std::string_view key, std::int64_t def);
std::string read_string(const Json& obj, std::string_view key, std::string_view def);
bool read_bool(const Json& obj, std::string_view key, bool def);

// The same conversions on a value already found (false leaves out untouched).
bool json_to_int(const Json& value, std::int64_t& out);
bool json_to_number(const Json& value, double& out);

}  // namespace eng
