#pragma once
// Text styles and the rich-text markup of labels: only colour, bold and size tags.
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> ... </color>
//   <b> ... </b>
//   <size=NN> ... </size>          (NN pixels, times TextStyle::tag_scale)
// Anything else that looks like a tag (unknown name, bad value, a closing tag with nothing open) is
// text and drawn as written. Text from outside the game (player names, remote texts) is drawn with
// rich = false, so its angle brackets are never markup.
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace eng::gfx {

struct TextStyle {
    float size_px = 24;
    Color color;
    bool bold = false;
    int align = 0;  // -1 left, 0 centre, 1 right (of each line, about the anchor)
    bool rich = true;
    // <size=NN> values are in the caller's units: NN * tag_scale pixels (the UI canvas scale).
    float tag_scale = 1;
};

// A stretch of text in one style. `text` points into the string that was parsed.
struct TextRun {
    std::string_view text;
    Color color;
    float size_px = 24;
    bool bold = false;
};

// Splits `text` into styled runs. A <color> tag's alpha is multiplied by the base colour's alpha so
// a fading label fades its coloured words too. Empty runs are left out; neighbouring runs of the
// same style stay separate when a tag stood between them. With style.rich == false the whole text
// is one run in the base style. Clears `out` first; reusing one vector keeps per-frame text
// allocation-free.
void parse_rich_text(std::string_view text, const TextStyle& style, std::vector<TextRun>& out);
std::vector<TextRun> parse_rich_text(std::string_view text, const TextStyle& style);

}  // namespace eng::gfx
