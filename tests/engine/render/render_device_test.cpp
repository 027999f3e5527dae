#include <SDL_image.h>

#include <filesystem>

#include "engine/base/log.h"
#include "tests/engine/render/render_fixture.h"

namespace eng::gfx::test {
namespace {

using Fill = RenderDevice::Fill;
using FillMethod = RenderDevice::FillMethod;
using Region = RenderDevice::Region;

TEST_F(RenderTest, TintMultipliesTheSpriteAndBlendsByAlpha) {
    SpriteId sq = device->sprite("square");
    ASSERT_FALSE(device->is_placeholder(sq));
    EXPECT_EQ(device->sprite_size(sq), Vec2(100, 100));
    // Tints scale the 255 of a white sprite: 0.5 gives 127.5 and 0.25 gives 63.75, hence 128 and
    // 64 with a tolerance of 2 for rounding.
    device->draw_sprite(sq, Quad::from_rect(20, 20, 80, 80), {1, 0.5f, 0.25f, 1});
    // Half-transparent green over the black clear colour leaves 0.5 * 255, about 128, in green and
    // nothing in red.
    device->draw_sprite(sq, Quad::from_rect(140, 20, 80, 80), {0, 1, 0, 0.5f});
    device->end_frame();
    Rgba c = at(60, 60);
    EXPECT_NEAR(c.r, 255, 2);
    EXPECT_NEAR(c.g, 128, 2);
    EXPECT_NEAR(c.b, 64, 2);
    Rgba half = at(180, 60);
    EXPECT_NEAR(half.g, 128, 3);
    EXPECT_EQ(half.r, 0);
    EXPECT_EQ(at(10, 10).r, 0);  // outside the quad the clear colour stays
}

TEST_F(RenderTest, SizeComesFromTheViewBox) {
    EXPECT_EQ(device->sprite_size(device->sprite("test_wide")), Vec2(200, 50));
    // A default id names no sprite, and asking for its size yields zero instead of failing.
    EXPECT_EQ(device->sprite_size(SpriteId{}), Vec2(0, 0));
}

// test_arrow points right with its shaft below the middle. Points in its 100-unit square, y down.
TEST_F(RenderTest, CornerOrderMirrorsAndFlips) {
    SpriteId arrow = device->sprite("test_arrow");
    const Quad plain = Quad::from_rect(0, 0, 100, 100);
    Quad mirrored = plain;  // left and right swapped: a half turn about the vertical axis
    std::swap(mirrored.p[0], mirrored.p[1]);
    std::swap(mirrored.p[2], mirrored.p[3]);
    Quad flipped = plain;  // bottom and top swapped
    std::swap(flipped.p[0], flipped.p[3]);
    std::swap(flipped.p[1], flipped.p[2]);

    struct Case {
        const char* name;
        Quad quad;
        int x_head, y_head;  // a point in the head, clear of the shaft
        int x_gap, y_gap;    // the mirror image of that point: empty
    };
    // Mirroring turns x into 100 - x, so the head point (70, 45) moves to (30, 45); flipping turns
    // y into 100 - y, giving (70, 55). The flipped case has to stay last, because the shaft checks
    // after the loop read the frame it leaves behind.
    const Case cases[] = {
        {"plain", plain, 70, 45, 30, 45},
        {"mirrored", mirrored, 30, 45, 70, 45},
        {"flipped", flipped, 70, 55, 30, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->begin_frame(Color::black());
        device->draw_sprite(arrow, c.quad, Color::white());
        device->end_frame();
        EXPECT_TRUE(lit(c.x_head, c.y_head));
        EXPECT_FALSE(lit(c.x_gap, c.y_gap));
    }
    // The shaft, seen through the flip: (30, 65) plain moves to (30, 35).
    EXPECT_TRUE(lit(30, 35));
    EXPECT_FALSE(lit(30, 65));
}

TEST_F(RenderTest, FillsTrimTheSprite) {
    SpriteId sq = device->sprite("square");
    // A 200-pixel square at 28 is centred in the 256-pixel frame, as 28 + 200 + 28 = 256. Its own
    // centre is at offset (100, 100), the pivot of the radial cases.
    constexpr int kX = 28, kY = 28, kW = 200;
    struct Case {
        const char* name;
        Fill fill;
        float share;
        int x_in, y_in, x_out, y_out;  // relative to the quad's top-left
    };
    // The number after the share picks the starting edge. For horizontal fills 0 is left and 1 is
    // right: a quarter from the right covers offsets 150 to 200, so 180 is lit and 100 is not. For
    // radial fills 0 is the bottom and 2 the top: three quarters clockwise from the bottom leave
    // just the lower right quadrant empty, where (150, 150) lies.
    const Case cases[] = {
        {"horizontal half from the left", {FillMethod::Horizontal, 0.5f, 0, true}, 0.5f, 50, 100,
         150, 100},
        {"horizontal from the right", {FillMethod::Horizontal, 0.25f, 1, true}, 0.25f, 180, 100,
         100, 100},
        {"vertical from the bottom", {FillMethod::Vertical, 0.3f, 0, true}, 0.3f, 100, 180, 100,
         100},
        // Clockwise from the bottom on screen: 6 o'clock towards 9 o'clock.
        {"radial quarter clockwise", {FillMethod::Radial360, 0.25f, 0, true}, 0.25f, 50, 150, 150,
         150},
        {"radial quarter anticlockwise", {FillMethod::Radial360, 0.25f, 0, false}, 0.25f, 150,
         150, 50, 150},
        {"radial half from the top", {FillMethod::Radial360, 0.5f, 2, true}, 0.5f, 150, 100, 50,
         100},
        {"radial three quarters", {FillMethod::Radial360, 0.75f, 0, true}, 0.75f, 50, 50, 150,
         150},
        {"empty", {FillMethod::Radial360, 0, 0, true}, 0, 0, 0, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->begin_frame(Color::black());
        device->draw_sprite(sq, Quad::from_rect(kX, kY, kW, kW), Color::white(), c.fill);
        device->end_frame();
        // The tolerance of 0.02 allows 800 of the 40000 pixels to differ, enough for soft or
        // stepped edges along the radial cuts.
        EXPECT_NEAR(lit_share(kX, kY, kW, kW), c.share, 0.02f);
        // The empty case has no lit point, so its inside coordinates are mere filler and must not
        // be tested.
        if (c.share > 0) {
            EXPECT_TRUE(lit(kX + c.x_in, kY + c.y_in));
        }
        EXPECT_FALSE(lit(kX + c.x_out, kY + c.y_out));
    }
}

// A fracture fragment: one convex part of the picture, at the place and detail of the whole.
TEST_F(RenderTest, RegionDrawsOnlyItsPartOfThePicture) {
    SpriteId arrow = device->sprite("test_arrow");
    const Quad quad = Quad::from_rect(28, 28, 200, 200);
    // Texture points of test_arrow (y down, 100 units) and where they land in the quad.
    auto px = [](int x, int y) { return std::pair{28 + 2 * x, 28 + 2 * y}; };
    const auto head = px(80, 65), shaft = px(30, 65), head_top = px(65, 40);

    // The right half (u 0.6 .. 1): the head shows exactly where the whole arrow has it.
    Region right;
    right.count = 4;
    right.p[0] = {0.6f, 0};
    right.p[1] = {1, 0};
    right.p[2] = {1, 1};
    right.p[3] = {0.6f, 1};
    device->draw_sprite_region(arrow, quad, Color::white(), right);
    device->end_frame();
    EXPECT_TRUE(lit(head.first, head.second));
    EXPECT_TRUE(lit(head_top.first, head_top.second));
    EXPECT_FALSE(lit(shaft.first, shaft.second)) << "the shaft lies outside the region";
    EXPECT_NEAR(lit_share(28, 28, 120, 200), 0, 0.005f);

    // A triangle of a plain square: its half and nothing else, also mirrored.
    SpriteId sq = device->sprite("square");
    Region lower_right;
    lower_right.count = 3;
    lower_right.p[0] = {0, 0};
    lower_right.p[1] = {1, 0};
    lower_right.p[2] = {1, 1};
    Quad mirrored = quad;
    std::swap(mirrored.p[0], mirrored.p[1]);
    std::swap(mirrored.p[2], mirrored.p[3]);
    for (bool plain : {true, false}) {
        device->begin_frame(Color::black());
        device->draw_sprite_region(sq, plain ? quad : mirrored, Color::white(), lower_right);
        device->end_frame();
        EXPECT_NEAR(lit_share(28, 28, 200, 200), 0.5f, 0.02f);
        EXPECT_EQ(lit(28 + 180, 28 + 100), plain) << "right middle";
        EXPECT_EQ(lit(28 + 20, 28 + 100), !plain) << "left middle";
        EXPECT_FALSE(lit(28 + 100, 28 + 10)) << "top middle";
    }

    // Too few points, or too many, draw nothing.
    device->begin_frame(Color::black());
    Region bad = lower_right;
    bad.count = 2;
    device->draw_sprite_region(sq, quad, Color::white(), bad);
    bad.count = kMaxRegionPoints + 1;
    device->draw_sprite_region(sq, quad, Color::white(), bad);
    device->end_frame();
    EXPECT_EQ(lit_share(0, 0, kSize, kSize), 0.0f);
}

TEST_F(RenderTest, UnknownSpriteIsAMagentaPlaceholderWarnedOnce) {
    // The capture has to exist before the first lookup, or the warning would be logged before
    // anyone listens.
    log::Capture capture;
    SpriteId a = device->sprite("no_such_sprite");
    SpriteId b = device->sprite("no_such_sprite");
    // A name that climbs out of the sprite folder gets the placeholder too, even though "square"
    // itself is a real sprite.
    SpriteId bad = device->sprite("../square");
    EXPECT_TRUE(a.valid());
    EXPECT_EQ(a, b);
    EXPECT_TRUE(device->is_placeholder(a));
    EXPECT_TRUE(device->is_placeholder(bad));
    EXPECT_EQ(device->sprite_size(a), Vec2(100, 100));
    device->draw_sprite(a, Quad::from_rect(50, 50, 40, 40), Color::white());
    device->draw_sprite(a, Quad::from_rect(150, 50, 40, 40), Color::white());
    device->end_frame();
    Rgba c = at(70, 70);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
    int warnings = 0;
    // Two lookups and two draws of the same unknown name may add up to one warning. Matching on
    // the name leaves out whatever the other bad name logs.
    for (const log::Line& line : capture.lines()) {
        if (line.level == log::Level::Warning &&
            line.text.find("no_such_sprite") != std::string::npos) {
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, StableSizeRasterisesOnceAndGrowthRasterisesAgain) {
    SpriteId c = device->sprite("circle");
    for (int frame = 0; frame < 5; ++frame) {
        device->begin_frame(Color::black());
        device->draw_sprite(c, Quad::from_rect(10, 10, 64, 64), Color::white());
        device->draw_sprite(c, Quad::from_rect(100, 10, 60, 60), Color::white());  // same bucket
        device->end_frame();
    }
    // The counter runs on across frames: ten draws at 64 and 60 pixels share one rasterisation. A
    // counter reset by begin_frame would read 0 here.
    EXPECT_EQ(device->stats().sprite_rasterisations, 1u);
    device->draw_sprite(c, Quad::from_rect(0, 0, 250, 250), Color::white());
    EXPECT_EQ(device->stats().sprite_rasterisations, 2u);
    // Edge-on (a quarter turn about a local axis) has no area and costs nothing.
    device->draw_sprite(c, {{{10, 10}, {10, 10}, {10, 80}, {10, 80}}}, Color::white());
    EXPECT_EQ(device->stats().sprite_rasterisations, 2u);
}

TEST_F(RenderTest, SavePngWritesTheFrame) {
    device->draw_quad(Quad::from_rect(0, 0, 128, 256), {1, 0, 0, 1});
    device->end_frame();
    auto file = std::filesystem::path(::testing::TempDir()) / "render_device_test.png";
    ASSERT_TRUE(device->save_png(file));
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, kSize);
    EXPECT_EQ(back->h, kSize);
    EXPECT_EQ(pixel(back, 10, 10).r, 255);
    EXPECT_EQ(pixel(back, 200, 10).r, 0);
    EXPECT_EQ(pixel(back, 10, 10).a, 255) << "a shot of the screen is opaque";
    SDL_FreeSurface(back);
    std::filesystem::remove(file);

    EXPECT_FALSE(device->save_png("/nonexistent-dir/x.png"));
}

// Four bad calls share one frame: an invalid id, a NaN corner, a line of zero width and a line of
// zero length. All draw in white, so a single lit pixel from one of them breaks the exact zero
// below.
TEST_F(RenderTest, BadInputDrawsNothing) {
    const float nan = std::nanf("");
    device->draw_sprite(SpriteId{}, Quad::from_rect(0, 0, 100, 100), Color::white());
    device->draw_sprite(device->sprite("square"), Quad::from_rect(nan, 0, 100, 100),
                        Color::white());
    device->draw_line({0, 0}, {100, 100}, Color::white(), 0);
    device->draw_line({50, 50}, {50, 50}, Color::white(), 4);
    device->end_frame();
    EXPECT_EQ(lit_share(0, 0, kSize, kSize), 0.0f);
}

TEST_F(RenderTest, LineHasItsWidth) {
    // The width is spread evenly about the line: 10 pixels around y = 100 reach from 95 to 105, so
    // 97 and 103 are lit and 108 is not. The ends aren't extended as far as x = 10.
    device->draw_line({20, 100}, {220, 100}, Color::white(), 10);
    device->end_frame();
    EXPECT_TRUE(lit(120, 97));
    EXPECT_TRUE(lit(120, 103));
    EXPECT_FALSE(lit(120, 108));
    EXPECT_FALSE(lit(10, 100));
}

TEST_F(RenderTest, ResizeKeepsSpriteIds) {
    SpriteId sq = device->sprite("square");
    device->draw_sprite(sq, Quad::from_rect(0, 0, 50, 50), Color::white());
    device->resize(320, 200);
    EXPECT_EQ(device->width(), 320);
    EXPECT_EQ(device->height(), 200);
    device->begin_frame(Color::black());
    // The quad starts at x = 280, beyond the old width of 256, so it shows only if the new size
    // took effect. The id was obtained before the resize and is deliberately not looked up again.
    device->draw_sprite(sq, Quad::from_rect(280, 150, 30, 30), Color::white());
    device->end_frame();
    EXPECT_TRUE(lit(295, 165));
}

// A sprite drawn nearly screen-size in software: the triangle filler's texture sums overflow
// for large triangles on big textures and sample beyond the picture (a stray edge, or a crash),
// so big triangles are drawn in parts. Every sample clear of an edge shows what the picture has.
TEST_F(RenderTest, LargeSpriteInSoftwareShowsThePictureWhole) {
    device->resize(1280, 720);
    SpriteId arrow = device->sprite("test_arrow");
    // Points in the arrow's 100-unit square, y down: the shaft and the head.
    auto inside = [](float x, float y) {
        bool shaft = x < 60 && y > 55 && y < 75;
        bool head = x > 60 && y > 30 + (x - 60) * 35 / 40 && y < 100 - (x - 60) * 35 / 40;
        return shaft || head;
    };
    auto near_edge = [&](float x, float y) {
        for (float dx : {-2.5f, 0.0f, 2.5f})
            for (float dy : {-2.5f, 0.0f, 2.5f})
                if (inside(x + dx, y + dy) != inside(x, y)) return true;
        return false;
    };
    for (Vec2 size : {Vec2{1200, 700}, Vec2{896, 560}, Vec2{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        device->begin_frame(Color::black());
        device->draw_sprite(arrow, Quad::from_rect(0, 0, size.x, size.y), Color::white());
        device->end_frame();
        int wrong = 0, checked = 0;
        for (float y = 1; y < 100; y += 2)
            for (float x = 1; x < 100; x += 2) {
                if (near_edge(x, y)) continue;
                ++checked;
                if (lit(int(x * size.x / 100), int(y * size.y / 100)) != inside(x, y)) ++wrong;
            }
        EXPECT_GT(checked, 2000);
        EXPECT_EQ(wrong, 0);
        if (size.x < 1200) {
            EXPECT_FALSE(lit(int(size.x) + 4, 10));  // nothing beside the picture
        }
    }
}

// The window path on the dummy driver: software fallback, frame read back before the present.
TEST(RenderWindow, DrawsAndReadsBackTheWindow) {
    ASSERT_TRUE(kDummyVideo);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 160, 120, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope destroys the device before SDL_DestroyWindow takes away the window it
        // draws to.
        auto device = RenderDevice::create_for_window(window);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->width(), 160);
        EXPECT_EQ(device->height(), 120);
        // A window device offers no surface to read, which is why the pixels below come from a
        // saved file.
        EXPECT_EQ(device->surface(), nullptr);
        device->begin_frame(Color::black());
        device->draw_sprite(device->sprite("square"), Quad::from_rect(0, 0, 80, 120),
                            {0, 0, 1, 1});
        auto file = std::filesystem::path(::testing::TempDir()) / "render_window_test.png";
        ASSERT_TRUE(device->save_png(file));
        device->end_frame();
        SDL_Surface* back = IMG_Load(file.string().c_str());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->w, 160);
        // Blue fills the left 80 of 160 columns: x = 40 is inside it and x = 120 outside.
        EXPECT_EQ(pixel(back, 40, 60).b, 255);
        EXPECT_EQ(pixel(back, 120, 60).b, 0);
        SDL_FreeSurface(back);
        std::filesystem::remove(file);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace eng::gfx::test
