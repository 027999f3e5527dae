#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::gfx {
namespace {

// A run written compactly: text, colour as hex, size, bold.
struct Expect {
    std::string text;
    const char* color;
    float size;
    bool bold;
};

Color hex(const char* h) {
    Color c;
    EXPECT_TRUE(Color::parse_hex(h, c)) << h;
    return c;
}

void expect_runs(std::string_view text, const TextStyle& style, const std::vector<Expect>& want) {
    SCOPED_TRACE(std::string(text));
    std::vector<TextRun> got = parse_rich_text(text, style);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, want[i].text);
        Color c = hex(want[i].color);
        EXPECT_NEAR(got[i].color.r, c.r, 3e-3f);  // hex is 1/255 steps
        EXPECT_NEAR(got[i].color.g, c.g, 3e-3f);  // hex is 1/255 steps
        EXPECT_NEAR(got[i].color.b, c.b, 3e-3f);  // hex is 1/255 steps
        EXPECT_NEAR(got[i].color.a, c.a, 3e-3f);  // hex is 1/255 steps
        EXPECT_FLOAT_EQ(got[i].size_px, want[i].size);
        EXPECT_EQ(got[i].bold, want[i].bold);
    }
}

TEST(RichText, TagsNestAndClose) {
    TextStyle s;
    s.size_px = 20;
    s.color = Color::white();
    struct Case {
        const char* text;
        std::vector<Expect> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", "#ffffff", 20, false}}},
        {"", {}},
        {"a<b>b</b>c",
         {{"a", "#ffffff", 20, false}, {"b", "#ffffff", 20, true}, {"c", "#ffffff", 20, false}}},
        {"<color=#ff0000>r<color=#00ff0080>g</color>r</color>w",
         {{"r", "#ff0000", 20, false},
          {"g", "#00ff0080", 20, false},
          {"r", "#ff0000", 20, false},
          {"w", "#ffffff", 20, false}}},
        {"<color=red>x</color><color=orange>y",
         {{"x", "#ff0000", 20, false}, {"y", "#ffa500", 20, false}}},
        {"<size=40><b>big</b></size>", {{"big", "#ffffff", 40, true}}},
        {"<size=12.5>s", {{"s", "#ffffff", 12.5f, false}}},
        // Closing out of order still closes what it names.
        {"<b><color=#0000ff>x</b>y</color>z",
         {{"x", "#0000ff", 20, true}, {"y", "#0000ff", 20, false}, {"z", "#ffffff", 20, false}}},
        // Line breaks are text; layout splits lines.
        {"<b>a\nb</b>", {{"a\nb", "#ffffff", 20, true}}},
    };
    for (const Case& c : cases) expect_runs(c.text, s, c.runs);
}

TEST(RichText, MalformedTagsAreText) {
    TextStyle s;
    s.size_px = 20;
    const char* literal[] = {
        "<i>x</i>",              // not ours
        "</b>",                  // nothing open
        "<color=#ff00>x",        // wrong length
        "<color=#gg0000>x",      // not hex
        "<color=chartreuse>x",   // unknown name
        "<size=0>x", "<size=-3>x", "<size=1e3>x", "<size=>x",
        "a < b > c",             // a comparison, not a tag
        "<b",                    // never closed
        "<color=#ff0000\n>x",    // a tag never spans lines
        "<B>x",                  // tags are lower case
    };
    for (const char* text : literal) expect_runs(text, s, {{text, "#ffffff", 20, false}});

    // Literal text around a real tag keeps its place.
    expect_runs("<x><b>y", s, {{"<x>", "#ffffff", 20, false}, {"y", "#ffffff", 20, true}});
    expect_runs("<<b>y", s, {{"<", "#ffffff", 20, false}, {"y", "#ffffff", 20, true}});
}

TEST(RichText, OutsideTextIsNeverMarkup) {
    TextStyle s;
    s.size_px = 18;
    s.bold = true;
    s.rich = false;
    s.color = {0, 0, 1, 1};
    expect_runs("<b>Name</b><size=90>", s, {{"<b>Name</b><size=90>", "#0000ff", 18, true}});
}

TEST(RichText, TagsFollowTheBaseStyle) {
    TextStyle s;
    s.size_px = 10;
    s.color = {1, 1, 1, 0.5f};  // a label half faded
    s.tag_scale = 2;            // canvas drawn at twice its reference size
    expect_runs("<color=#ff0000>a</color><size=15>b",
                s, {{"a", "#ff000080", 10, false}, {"b", "#ffffff80", 30, false}});
}

}  // namespace
}  // namespace eng::gfx
