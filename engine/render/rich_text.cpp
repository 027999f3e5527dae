/*
 * Turns label markup into styled runs in one pass from left to right. At each opening bracket
 * parse_rich_text looks for a short tag and offers it to Parser, which holds the open colours,
 * sizes and bold count. An accepted tag ends the run before it and changes the style of what
 * follows; a refused one stays in the text. Runs are slices of the input, so the input must
 * outlive them.
 */
#include "engine/render/rich_text.h"

#include <cstring>

namespace eng::gfx {
namespace {

// Longer "tags" are text: a stray '<' in a sentence never swallows what follows.
constexpr size_t kMaxTagLength = 32;
// Deeper nesting than this is drawn as text rather than tracked.
constexpr int kMaxDepth = 16;

struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0}},           {"white", {1, 1, 1}},
    {"red", {1, 0, 0}},             {"green", {0, 128 / 255.0f, 0}},
    {"blue", {0, 0, 1}},            {"yellow", {1, 1, 0}},
    {"orange", {1, 165 / 255.0f, 0}}, {"cyan", {0, 1, 1}},
    {"magenta", {1, 0, 1}},         {"grey", {0.5f, 0.5f, 0.5f}},
    {"gray", {0.5f, 0.5f, 0.5f}},   {"purple", {128 / 255.0f, 0, 128 / 255.0f}},
};

// Names must match exactly, in lower case. A hex value is 7 or 9 characters with its hash; it is
// copied because the slice has no terminating zero, and the buffer's 10 bytes hold the longer form
// plus that zero.
bool parse_color_value(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return false;
        char buf[10];
        std::memcpy(buf, v.data(), v.size());
        buf[v.size()] = '\0';
        return Color::parse_hex(buf, out);
    }
    for (const NamedColor& n : kNamedColors) {
        if (n.name == v) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Accepts plain decimals only, above 0 and up to 1000, with no sign or exponent. scale is 0 before
// the point and the last digit's weight after it: "12.5" builds 1, then 12, then adds 5 * 0.1. A
// second point is refused, and a lone one fails as zero.
bool parse_size_value(std::string_view v, float& out) {
    if (v.empty()) return false;
    float value = 0, scale = 0;
    for (char c : v) {
        if (c == '.') {
            if (scale != 0) return false;
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + float(c - '0');
            } else {
                scale *= 0.1f;
                value += float(c - '0') * scale;
            }
            if (value > 1000) return false;
        } else {
            return false;
        }
    }
    if (value <= 0) return false;
    out = value;
    return true;
}

// Each kind of tag has its own stack or counter, so a bold tag may close before a colour opened
// inside it. The depths never exceed kMaxDepth, which keeps the array writes in bounds.
struct Parser {
    explicit Parser(const TextStyle& s) : style(s) {}
    const TextStyle& style;
    Color colors[kMaxDepth];
    float sizes[kMaxDepth] = {};
    int color_depth = 0, size_depth = 0, bold_depth = 0;

    // Only the innermost colour counts: its alpha of 0.5 over a base alpha of 0.5 gives 0.25,
    // whatever the outer tags had. The stored colour stays unmultiplied.
    Color color() const {
        if (color_depth == 0) return style.color;
        Color c = colors[color_depth - 1];
        c.a *= style.color.a;
        return c;
    }
    float size() const { return size_depth == 0 ? style.size_px : sizes[size_depth - 1]; }
    // Tags can add bold but cannot remove it from a style that is bold already.
    bool bold() const { return style.bold || bold_depth > 0; }

    // Applies the tag whose text sits between '<' and '>'; false leaves it as text.
    bool apply(std::string_view tag) {
        if (tag == "b") {
            if (bold_depth >= kMaxDepth) return false;
            ++bold_depth;
            return true;
        }
        if (tag == "/b") {
            if (bold_depth == 0) return false;
            --bold_depth;
            return true;
        }
        if (tag == "/color") {
            if (color_depth == 0) return false;
            --color_depth;
            return true;
        }
        if (tag == "/size") {
            if (size_depth == 0) return false;
            --size_depth;
            return true;
        }
        constexpr std::string_view kColor = "color=", kSize = "size=";
        if (tag.substr(0, kColor.size()) == kColor) {
            Color c;
            if (color_depth >= kMaxDepth || !parse_color_value(tag.substr(kColor.size()), c)) {
                return false;
            }
            colors[color_depth++] = c;
            return true;
        }
        if (tag.substr(0, kSize.size()) == kSize) {
            float s = 0;
            if (size_depth >= kMaxDepth || !parse_size_value(tag.substr(kSize.size()), s)) {
                return false;
            }
            // Stored in pixels, so size() needs no further scaling: 20 at a tag_scale of 1.5 is
            // kept as 30. The base size_px is not scaled.
            sizes[size_depth++] = s * style.tag_scale;
            return true;
        }
        return false;
    }
};

}  // namespace

void parse_rich_text(std::string_view text, const TextStyle& style, std::vector<TextRun>& out) {
    out.clear();
    if (!style.rich) {
        if (!text.empty()) out.push_back({text, style.color, style.size_px, style.bold});
        return;
    }
    Parser p(style);
    size_t run_begin = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = std::string_view::npos;
        for (size_t j = i + 1; j < text.size() && j <= i + kMaxTagLength; ++j) {
            if (text[j] == '>') {
                close = j;
                break;
            }
            // A second bracket or a line end rules this one out as a tag; the scan resumes just
            // after it, so a real tag later in the sentence is still found.
            if (text[j] == '<' || text[j] == '\n') break;
        }
        if (close == std::string_view::npos) {
            ++i;
            continue;
        }
        // The text before the tag keeps the style it had before the tag changed it.
        TextRun before{{}, p.color(), p.size(), p.bold()};
        if (!p.apply(text.substr(i + 1, close - i - 1))) {
            // run_begin is left alone, so the refused bracket and what follows stay in the current
            // run.
            ++i;
            continue;
        }
        if (i > run_begin) {
            before.text = text.substr(run_begin, i - run_begin);
            out.push_back(before);
        }
        run_begin = close + 1;
        i = close + 1;
    }
    // The tail takes whatever style is still open; unclosed tags simply last to the end of the
    // text.
    if (text.size() > run_begin) {
        out.push_back({text.substr(run_begin), p.color(), p.size(), p.bold()});
    }
}

std::vector<TextRun> parse_rich_text(std::string_view text, const TextStyle& style) {
    std::vector<TextRun> runs;
    parse_rich_text(text, style, runs);
    return runs;
}

}  // namespace eng::gfx
