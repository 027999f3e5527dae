#pragma once
// The drawing layer: sprites (SVG, rasterised at the size they show on screen), untextured quads
// and lines, and text. It knows screen pixels only (x right, y down); the engine projects objects
// onto the screen and hands over each sprite's four corners.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/base/math.h"
#include "engine/render/fill_geometry.h"
#include "engine/render/rich_text.h"

struct SDL_Window;
struct SDL_Surface;

namespace eng::gfx {

// A sprite of one device. Ids are cheap to copy and stay valid for the device's life; an unknown
// name still gets a valid id (drawn as a magenta box).
struct SpriteId {
    static constexpr uint32_t kNone = 0xffffffffu;
    uint32_t index = kNone;
    constexpr bool valid() const { return index != kNone; }
    constexpr bool operator==(const SpriteId&) const = default;
};

// Screen-space corners of a sprite's rect: bottom-left, bottom-right, top-right, top-left as the
// sprite sees them. Swapping left and right mirrors it; any parallelogram (rotated, sheared,
// squashed) maps the image affinely.
struct Quad {
    Vec2 p[4];
    // An unrotated on-screen rect; (x, y) is its top-left pixel.
    static constexpr Quad from_rect(float x, float y, float w, float h) {
        return {{{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}}};
    }
};

// Counters for tests and benchmarks: work that should not repeat frame after frame.
struct RenderStats {
    uint64_t sprite_rasterisations = 0;
    uint64_t text_renders = 0;  // glyph runs rendered by the font library (cache misses)
    uint64_t texture_bytes = 0;  // sprite textures alive
};

class RenderDevice {
public:
    using Quad = gfx::Quad;
    using Fill = gfx::Fill;
    using FillMethod = gfx::FillMethod;
    using TextStyle = gfx::TextStyle;
    using Region = gfx::Region;

    // Accelerated (vsynced) when available, else the window's software renderer. Null on failure.
    static std::unique_ptr<RenderDevice> create_for_window(SDL_Window* window);
    // Draws into a memory surface; needs no window and no video driver. Null on failure.
    static std::unique_ptr<RenderDevice> create_software(int width, int height);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Output size in pixels. A window device follows its window (high-DPI pixels); resize() only
    // applies to software devices (it drops cached textures; ids stay valid).
    int width() const;
    int height() const;
    void resize(int width, int height);

    void begin_frame(Color clear);
    void end_frame();  // presents a window device; software frames are complete already
    // Writes the frame as PNG. A window device reads back what has been drawn since begin_frame,
    // so call it before end_frame (after a present the back buffer is undefined).
    bool save_png(const std::filesystem::path& file);
    // The software device's target (null for window devices), complete after end_frame.
    SDL_Surface* surface() const;

    // assets/sprites/<name>.svg ("ui/button" looks in a subfolder). The file is read on the first
    // call; a repeat call is a hash lookup. An unknown or broken sprite warns once per name.
    SpriteId sprite(std::string_view name);
    // Intrinsic size in SVG user units (viewBox, else width/height); 100 x 100 for the placeholder.
    Vec2 sprite_size(SpriteId id) const;
    bool is_placeholder(SpriteId id) const;

    // Textured, alpha blended, tint multiplies the image. An invalid id draws nothing.
    void draw_sprite(SpriteId id, const Quad& quad, Color tint, const Fill& fill = {});
    // Only the region's part of the sprite, where the whole sprite's quad puts it; the picture
    // keeps the detail of the whole sprite at that size. Fewer than 3 points draw nothing.
    void draw_sprite_region(SpriteId id, const Quad& quad, Color tint, const Region& region);
    void draw_quad(const Quad& quad, Color color);
    void draw_line(Vec2 a, Vec2 b, Color color, float width_px);

    // Size of the laid-out text: widest line by the sum of line heights. Zero without a font.
    Vec2 measure_text(std::string_view utf8, const TextStyle& style);
    // anchor.y is the top of the first line; anchor.x is each line's left edge, centre or right
    // edge (style.align -1, 0, 1). Lines break at '\n'.
    void draw_text(std::string_view utf8, Vec2 anchor_px, const TextStyle& style);

    // Limits what is drawn to a screen rectangle ((x, y) its top-left pixel) until the next call;
    // null draws everywhere again. Every frame starts without a limit.
    void set_clip(const Rect* screen_rect);

    const RenderStats& stats() const;

    struct Impl;

private:
    explicit RenderDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gfx
