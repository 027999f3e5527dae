/*
 * Covers writing floats, parsing with bounds on size, depth and key count, reading files, and
 * typed field access with defaults. Float tests compare bits after a trip through text, so even
 * the sign of zero counts. Parsing tests start from a document that already holds something, which
 * shows that a refused text leaves it as it was. The bounds are tried both at the limit and just
 * past it.
 */
#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "tests/engine/base/hostile_json.h"
#include "tests/engine/base/temp_dir.h"

namespace eng {
namespace {

// Requires the whole text to be used up, not just a leading part. If the conversion fails, f keeps
// 12345, which is none of the tested values, so the caller's bit comparison fails as well.
float parse_back(const std::string& text) {
    float f = 12345.0f;
    auto res = std::from_chars(text.data(), text.data() + text.size(), f);
    EXPECT_EQ(res.ec, std::errc()) << text;
    EXPECT_EQ(res.ptr, text.data() + text.size()) << text;
    return f;
}

TEST(Json, FloatsRoundTripThroughTextAndRecords) {
    const float values[] = {2.9f, 0.1f, 1.0f / 3.0f, 1e-7f, 3.4e38f, -0.0f, 123456.79f,
                            1.0f, 1e20f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), -7.25f};
    for (float f : values) {
        SCOPED_TRACE(float_text(f));
        // Compares bits because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(parse_back(float_text(f))),
                  std::bit_cast<std::uint32_t>(f));

        Json record = Json::object();
        record["v"] = json_float(f);
        Json back;
        ASSERT_TRUE(parse_json(record.dump(), back));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read_float(back, "v", 99.0f)),
                  std::bit_cast<std::uint32_t>(f));
    }
}

TEST(Json, FloatsDumpInShortestForm) {
    struct Case {
        float value;
        const char* text;  // float_text
        const char* dump;  // as a record field
    };
    // The digits are the fewest that give the same float back; 2.9f widened to double would need
    // 2.9000000953674316. The two forms differ on whole numbers: float_text gives 1, while the
    // dump keeps 1.0 and so stays a floating-point value when read again.
    const Case cases[] = {
        {2.9f, "2.9", "2.9"},           {0.1f, "0.1", "0.1"},
        {1.0f, "1", "1.0"},             {123456.79f, "123456.79", "123456.79"},
        {-0.0f, "-0", "-0.0"},          {1e-7f, "1e-07", "1e-07"},
        {0.33333334f, "0.33333334", "0.33333334"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(float_text(c.value), c.text);
        EXPECT_EQ(json_float(c.value).dump(), c.dump);
    }
}

TEST(Json, NonFiniteFloatsWriteAsZero) {
    for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(float_text(f), "0");
        Json record = {{"v", json_float(f)}};
        Json back;
        EXPECT_TRUE(parse_json(record.dump(), back)) << record.dump();
        // Reading 0 and not the default 5 shows that a real number was stored; a null would have
        // fallen back to 5.
        EXPECT_EQ(read_float(back, "v", 5.0f), 0.0f);
    }
}

TEST(Json, RecordsKeepFieldOrder) {
    Json record = Json::object();
    record["zeta"] = 1;
    record["alpha"] = json_float(2.9f);
    record["mid"] = "x";
    EXPECT_EQ(record.dump(), R"({"zeta":1,"alpha":2.9,"mid":"x"})");

    Json parsed;
    ASSERT_TRUE(parse_json(R"({"b": 1, "a": {"y": true, "x": null}, "c": [3, 2]})", parsed));
    EXPECT_EQ(parsed.dump(), R"({"b":1,"a":{"y":true,"x":null},"c":[3,2]})");
}

TEST(Json, MalformedTextIsRefusedAndLeavesOutputAlone) {
    // Among the less obvious cases are a byte that isn't valid UTF-8, a comma after the last
    // field, extra text after a complete document, and a number with a leading zero.
    const char* bad[] = {"", "   ", "{", R"({"a":})", "[1,2", "nul", R"({"a":1} trailing)",
                         "{'a':1}", "\"\xff\"", R"({"a":1,})", "01"};
    for (const char* text : bad) {
        Json out = {{"kept", 1}};
        EXPECT_FALSE(parse_json(text, out)) << text;
        EXPECT_EQ(out.dump(), R"({"kept":1})") << text;
    }
}

// Every document from outside goes through these bounds, so none of them can crash or stall a
// start: the refusal comes from a scan that stops at the first level or key past the limit.
TEST(Json, DocumentsPastTheLimitsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const JsonLimits limits;
    // The key limit covers the whole document, not one object: with a limit of 1000, objects of
    // 500 and 501 keys are refused together though either would pass alone. The oversized string
    // is max_bytes long before its two quotes are added, so it ends up two bytes over.
    const Case cases[] = {
        {"200,000 nested arrays", test::deep_arrays(200000), "deeper"},
        {"200,000 nested objects", test::deep_objects(200000), "deeper"},
        {"one level too deep", test::deep_arrays(limits.max_depth + 1), "deeper"},
        {"60,000 keys", test::wide_object(60000), "keys"},
        {"one key too many", test::wide_object(int(limits.max_keys) + 1), "keys"},
        {"too many keys over many objects",
         "[" + test::wide_object(int(limits.max_keys) / 2) + "," +
             test::wide_object(int(limits.max_keys) / 2 + 1) + "]",
         "keys"},
        {"too large", "\"" + std::string(limits.max_bytes, 'x') + "\"", "larger"},
        {"malformed", "{\"a\": [1, 2}", "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json out = {{"kept", 1}};
        std::string why;
        EXPECT_FALSE(parse_json(c.text, out, limits, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(out.dump(), R"({"kept":1})");
    }
}

TEST(Json, DocumentsAtTheLimitsAreRead) {
    const JsonLimits limits;
    Json out;
    ASSERT_TRUE(parse_json(test::deep_arrays(limits.max_depth), out));
    // One key per level means this text also uses max_depth keys, so it can be read only while
    // max_keys is at least that large.
    ASSERT_TRUE(parse_json(test::deep_objects(limits.max_depth, "\"x\""), out));
    const Json* node = &out;
    // Steps down one object per turn without recursion, and after max_depth steps stands on the
    // innermost value.
    for (int i = 0; i < limits.max_depth; ++i) node = &(*node)["a"];
    EXPECT_EQ(*node, "x");
    ASSERT_TRUE(parse_json(test::wide_object(int(limits.max_keys)), out));
    EXPECT_EQ(out.size(), limits.max_keys);
    EXPECT_EQ(out["k" + std::to_string(limits.max_keys - 1)], limits.max_keys - 1);

    // A caller may set its own bounds.
    EXPECT_FALSE(parse_json(R"({"a": {"b": 1}})", out, {.max_depth = 1}));
    EXPECT_FALSE(parse_json(R"({"a": 1, "b": 2})", out, {.max_keys = 1}));
    EXPECT_FALSE(parse_json(R"({"a": 1})", out, {.max_bytes = 4}));
    // Meets all three bounds exactly: the text is 8 bytes long, one level deep and has one key.
    EXPECT_TRUE(parse_json(R"({"a": 1})", out, {.max_bytes = 8, .max_depth = 1, .max_keys = 1}));
}

TEST(Json, FilesAreReadWithinTheSameLimits) {
    test::TempDir dir;
    dir.write("ok.json", R"({"a": [1, 2]})");
    dir.write("deep.json", test::deep_arrays(200000));
    Json out;
    std::string why;
    ASSERT_TRUE(read_json_file(dir.path() / "ok.json", out, {}, &why)) << why;
    EXPECT_EQ(out.dump(), R"({"a":[1,2]})");
    // The file holds 13 bytes, so a bound of 8 refuses it although it was read with the default
    // limits just before.
    EXPECT_FALSE(read_json_file(dir.path() / "ok.json", out, {.max_bytes = 8}, &why));
    EXPECT_NE(why.find("larger"), std::string::npos) << why;
    EXPECT_FALSE(read_json_file(dir.path() / "deep.json", out, {}, &why));
    EXPECT_NE(why.find("deeper"), std::string::npos) << why;
    EXPECT_FALSE(read_json_file(dir.path() / "missing.json", out, {}, &why));
    EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
    // Still the result of the first read: the three refused reads in between left it alone.
    EXPECT_EQ(out.dump(), R"({"a":[1,2]})");
}

TEST(Json, ReadersFallBackToDefaults) {
    Json obj;
    ASSERT_TRUE(parse_json(R"({"i": 7, "neg": -3, "whole": 5.0, "frac": 5.5,
        "big": 18446744073709551615, "s": "text", "b": true, "f": 2.5, "huge": 1e300,
        "past_max": 3.4028236e38, "null": null})",
                           obj));
    // A number with a zero fraction counts as an integer, so 5.0 reads as 5 while 5.5 gives the
    // default. The value of big is 2^64 - 1, past the signed range, and it also falls back instead
    // of wrapping.
    EXPECT_EQ(read_int(obj, "i", 0), 7);
    EXPECT_EQ(read_int(obj, "neg", 0), -3);
    EXPECT_EQ(read_int(obj, "whole", 0), 5);
    EXPECT_EQ(read_int(obj, "frac", -1), -1);
    EXPECT_EQ(read_int(obj, "big", -1), -1);
    EXPECT_EQ(read_int(obj, "s", -1), -1);
    EXPECT_EQ(read_int(obj, "missing", -1), -1);
    EXPECT_EQ(read_float(obj, "i", 0), 7.0f);
    EXPECT_EQ(read_float(obj, "f", 0), 2.5f);
    EXPECT_EQ(read_float(obj, "huge", -1), -1.0f);
    // The value lies just above the largest float, about 3.4028235e38, so the default comes back
    // and not infinity.
    EXPECT_EQ(read_float(obj, "past_max", -1), -1.0f);
    EXPECT_EQ(read_float(obj, "b", -1), -1.0f);
    EXPECT_EQ(read_float(obj, "null", -1), -1.0f);
    EXPECT_EQ(read_string(obj, "s", "d"), "text");
    EXPECT_EQ(read_string(obj, "i", "d"), "d");
    EXPECT_TRUE(read_bool(obj, "b", false));
    EXPECT_FALSE(read_bool(obj, "i", false));

    // The name "0" isn't taken as an index into the array. Anything that isn't an object gives the
    // default, and so does the empty value below.
    Json not_object = Json::array({1, 2});
    EXPECT_EQ(read_int(not_object, "0", 9), 9);
    EXPECT_EQ(read_string(Json(), "s", "d"), "d");
}

}  // namespace
}  // namespace eng
