/*
 * Checks text measuring and drawing by comparing results with each other, not with fixed pixel
 * sizes, so the expectations don't hang on one font's metrics. Drawing tests use the full block
 * character, whose solid ink makes a single pixel read reliable, and place their reads from the
 * measured size.
 */
#include "engine/base/log.h"
#include "tests/engine/render/render_fixture.h"

namespace eng::gfx::test {
namespace {

using TextStyle = RenderDevice::TextStyle;

TEST_F(RenderTest, CheckMarkHasWidth) {
    TextStyle s;
    Vec2 mark = device->measure_text("\xE2\x9C\x94", s);  // U+2714
    EXPECT_GT(mark.x, 0);
    EXPECT_GT(mark.y, 0);
}

TEST_F(RenderTest, MeasureFollowsMarkupLinesAndSize) {
    TextStyle s;
    Vec2 plain = device->measure_text("Score", s);
    Vec2 tagged = device->measure_text("<color=red>Score</color>", s);
    // Tags add no width while markup is on; with rich off they are measured as ordinary
    // characters, so the same string gets wider.
    EXPECT_FLOAT_EQ(tagged.x, plain.x);
    s.rich = false;
    EXPECT_GT(device->measure_text("<color=red>Score</color>", s).x, plain.x);
    s.rich = true;
    Vec2 two = device->measure_text("Score\nScore", s);
    EXPECT_FLOAT_EQ(two.x, plain.x);
    EXPECT_FLOAT_EQ(two.y, 2 * plain.y);
    s.size_px = 48;
    EXPECT_GT(device->measure_text("Score", s).x, 1.8f * plain.x);
}

TEST_F(RenderTest, TextDrawsInItsColourFromTheAnchor) {
    TextStyle s;
    s.size_px = 40;
    s.align = -1;
    // The same words twice in one frame in two colours share one rendered run.
    s.color = {1, 0, 0, 1};
    device->draw_text("\xE2\x96\x88\xE2\x96\x88", {10, 10}, s);  // full blocks: solid ink
    s.color = {0, 1, 0, 1};
    device->draw_text("\xE2\x96\x88\xE2\x96\x88", {10, 120}, s);
    device->end_frame();
    // One render for two colours means the colour is applied when drawing and isn't part of what
    // identifies a cached run.
    EXPECT_EQ(device->stats().text_renders, 1u);
    Vec2 size = device->measure_text("\xE2\x96\x88\xE2\x96\x88", s);
    // With align -1 the anchor is the top left corner, so half the measured size leads to the
    // middle of the ink.
    int cx = 10 + int(size.x / 2), cy = int(size.y / 2);
    Rgba red = at(cx, 10 + cy), green = at(cx, 120 + cy);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 40);
    EXPECT_EQ(at(5, 10 + cy).r, 0);  // left of the anchor: nothing

    // Redrawn next frame: nothing is rendered again.
    device->begin_frame(Color::black());
    device->draw_text("\xE2\x96\x88\xE2\x96\x88", {10, 10}, s);
    device->end_frame();
    EXPECT_EQ(device->stats().text_renders, 1u);
}

TEST_F(RenderTest, AlignmentPlacesLinesAboutTheAnchor) {
    TextStyle s;
    s.size_px = 30;
    const char* block = "\xE2\x96\x88";
    float w = device->measure_text(block, s).x;
    struct Case {
        int align;
        float left;  // expected left edge for anchor x = 128
    };
    // With w = 20 the left edges would be 128, 118 and 108. The reads 4 pixels outside either edge
    // catch a block that is shifted.
    for (Case c : {Case{-1, 128}, Case{0, 128 - w / 2}, Case{1, 128 - w}}) {
        SCOPED_TRACE(c.align);
        s.align = c.align;
        device->begin_frame(Color::black());
        device->draw_text(block, {128, 100}, s);
        device->end_frame();
        EXPECT_TRUE(lit(int(c.left + w / 2), 115));
        EXPECT_FALSE(lit(int(c.left - 4), 115));
        EXPECT_FALSE(lit(int(c.left + w + 4), 115));
    }
}

}  // namespace
}  // namespace eng::gfx::test
