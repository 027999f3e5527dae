/*
 * Converts between JSON values and the engine's plain types, so that bad input becomes false or a
 * default. The read_ functions share one path: field() finds the key, a type check or a json_to_
 * function accepts the value, and the caller's default covers a failure at either step. In the
 * other direction float_text and json_float settle which digits of a float get written.
 */
#include "engine/base/json.h"

#include <charconv>
#include <cmath>

namespace eng {
namespace {
// The pointer refers into obj, so use it before obj is changed or destroyed.
const Json* field(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

std::string float_text(float value) {
    if (!std::isfinite(value)) return "0";
    // The longest shortest-form float is about 15 characters, so to_chars can't run out of room
    // and its error code needs no check.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

Json json_float(float value) {
    // The double nearest the float's shortest text has that same text as its own shortest form,
    // so nlohmann's double writer prints it unchanged.
    std::string text = float_text(value);
    // Casting 2.9f straight to double would dump as 2.9000000953674316; reading the text back
    // gives the double 2.9.
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return Json(d);
}

bool parse_json(std::string_view text, Json& out) {
    try {
        // The false turns parse exceptions off, so malformed text comes back as a discarded value.
        // The catch covers whatever else may throw, such as a failed allocation.
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
        if (parsed.is_discarded()) return false;
        out = std::move(parsed);
        return true;
    } catch (...) {
        return false;
    }
}

bool json_to_int(const Json& value, std::int64_t& out) {
    // nlohmann counts unsigned numbers as integers too, so they are excluded here and get their
    // own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        out = value.get<std::int64_t>();
        return true;
    }
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(INT64_MAX)) return false;
        out = std::int64_t(u);
        return true;
    }
    if (value.is_number_float()) {
        // The range test is written as a negated "inside", so a NaN fails it as well.
        double d = value.get<double>();
        // 2^63 is exactly representable; anything at or past it does not fit.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
        if (std::trunc(d) != d) return false;
        out = std::int64_t(d);
        return true;
    }
    return false;
}

bool json_to_number(const Json& value, double& out) {
    if (!value.is_number()) return false;
    out = value.get<double>();
    return true;
}

float read_float(const Json& obj, std::string_view key, float def) {
    double d = 0;
    const Json* v = field(obj, key);
    // Doubles below FLT_MAX plus half a float step still round to a finite float.
    if (!v || !json_to_number(*v, d) || std::fabs(d) >= 0x1.ffffffp+127) return def;
    return float(d);
}

std::int64_t read_int(const Json& obj, std::string_view key, std::int64_t def) {
    std::int64_t i = 0;
    const Json* v = field(obj, key);
    return v && json_to_int(*v, i) ? i : def;
}

std::string read_string(const Json& obj, std::string_view key, std::string_view def) {
    const Json* v = field(obj, key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

bool read_bool(const Json& obj, std::string_view key, bool def) {
    const Json* v = field(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

}  // namespace eng
