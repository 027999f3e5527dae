/*
 * Turns JSON text into bounded documents and reads typed values back out of them. A file goes
 * through read_json_file to parse_json, which checks size, then depth and key count in a pass that
 * builds nothing, and then parses. The read_ functions look a member up with field and fall back
 * to a default, leaving number conversion to json_to_int and json_to_number. Failures come back as
 * false or a default, with a reason text where the caller passed one.
 */
#include "engine/base/json.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace eng {
namespace {
// The pointer leads into obj itself, so it lasts no longer than obj and its members stay
// unmodified. Null covers both a missing key and an obj that is not an object.
const Json* field(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

std::string float_text(float value) {
    if (!std::isfinite(value)) return "0";
    // The longest shortest-form float, such as "-1.1754944e-38", is well under 32 characters, so
    // to_chars has room. It writes no terminator, hence the explicit end pointer below.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

Json json_float(float value) {
    // The double nearest the float's shortest text has that same text as its own shortest form,
    // so nlohmann's double writer prints it unchanged.
    std::string text = float_text(value);
    // A plain cast would keep the float's error: double(2.9f) dumps as 2.9000000953674316, while
    // reading "2.9" back as a double dumps as 2.9. NaN arrives here as "0" and gives 0.
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return Json(d);
}

namespace {
// A first pass that builds nothing: it stops at the first event past a limit, so a refused
// document costs one linear scan of its text at most.
class LimitCheck final : public nlohmann::json_sax<Json> {
public:
    // Keeps a reference, so the limits must outlive the check.
    explicit LimitCheck(const JsonLimits& limits) : limits_(limits) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    // The count runs over the whole document, repeated keys included. With a limit of 10000 the
    // 10000th key passes and the next one stops the parse.
    bool key(string_t&) override {
        if (++keys_ <= limits_.max_keys) return true;
        why_ = "more than " + std::to_string(limits_.max_keys) + " keys";
        return false;
    }
    // Returning false ends the pass instead of throwing. Limit refusals set their own text in
    // key() and enter().
    bool parse_error(std::size_t, const std::string&, const Json::exception&) override {
        why_ = "malformed";
        return false;
    }

    const std::string& why() const { return why_; }

private:
    // Objects and arrays share one depth: "[{" reaches 2. With a limit of 64 the 64th open level
    // is accepted and the 65th refused.
    bool enter() {
        if (++depth_ <= limits_.max_depth) return true;
        why_ = "nested deeper than " + std::to_string(limits_.max_depth) + " levels";
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }

    const JsonLimits& limits_;
    int depth_ = 0;
    std::size_t keys_ = 0;
    std::string why_;
};
}  // namespace

bool parse_json(std::string_view text, Json& out, const JsonLimits& limits, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Checked before the parser touches the text, so an oversized document costs nothing more than
    // this comparison.
    if (text.size() > limits.max_bytes)
        return refuse("larger than " + std::to_string(limits.max_bytes) + " bytes");
    try {
        LimitCheck check(limits);
        if (!Json::sax_parse(text.begin(), text.end(), &check))
            return refuse(check.why().empty() ? "malformed" : check.why());
        // The text is read a second time, now building values, which is acceptable because depth
        // and key count are already known to be within bounds. Building into a local keeps out
        // untouched on failure.
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
        if (parsed.is_discarded()) return refuse("malformed");
        out = std::move(parsed);
        return true;
    } catch (...) {
        return refuse("malformed");
    }
}

bool read_json_file(const std::filesystem::path& file, Json& out, const JsonLimits& limits,
                    std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // The error_code overload reports a missing or unreadable file through ec rather than by
    // throwing.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) return refuse("cannot read it");
    if (bytes > limits.max_bytes)
        return refuse("larger than " + std::to_string(limits.max_bytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // A stream that failed to open yields empty text, so without this test it would be reported as
    // malformed. A file that really is empty does go on and is refused as malformed.
    if (in.bad() || !in.is_open()) return refuse("cannot read it");
    // The size limit is applied again here to the bytes actually read, which matters if the file
    // grew after its size was taken.
    return parse_json(text, out, limits, why);
}

bool json_to_int(const Json& value, std::int64_t& out) {
    // nlohmann counts unsigned values as integers too, so they are excluded here and get their own
    // range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        out = value.get<std::int64_t>();
        return true;
    }
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        // 9223372036854775807 still fits; 9223372036854775808 is refused instead of wrapping to a
        // negative number.
        if (u > std::uint64_t(INT64_MAX)) return false;
        out = std::int64_t(u);
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 2^63 is exactly representable; anything at or past it does not fit.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
        // The range test comes first because converting an out-of-range double to an integer is
        // undefined. 5.0 gives 5, while 5.5 is refused rather than truncated.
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
    // The bound in the test below is the midpoint between FLT_MAX and the next step. A tie there
    // rounds to infinity, so the midpoint itself takes the default; fabs applies the same bound to
    // negative values.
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

// Numbers are not taken as booleans: a stored 1 gives def.
bool read_bool(const Json& obj, std::string_view key, bool def) {
    const Json* v = field(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

}  // namespace eng
