#pragma once
// Inside of RenderDevice, shared by its sprite and text halves. Not for use outside engine/render.
#include <SDL.h>
#include <SDL_ttf.h>

#include <deque>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"

namespace eng::gfx {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

inline SDL_Color to_sdl(Color c) {
    auto b = [](float v) { return Uint8(clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

struct SpriteTexture {
    int bucket = 0;  // long side in pixels
    SDL_Texture* texture = nullptr;
    uint64_t last_used = 0;  // frame number
    size_t bytes = 0;
};

struct SpriteEntry {
    std::string name;
    std::string svg;  // file text, kept to rasterise other sizes without touching the disk
    Vec2 size{100, 100};
    bool placeholder = false;
    std::vector<SpriteTexture> textures;  // one per size bucket in use, usually one
};

struct FontEntry {
    int px = 0;
    bool bold = false;
    TTF_Font* font = nullptr;
    int ascent = 0;
    int line_skip = 0;
};

// A rendered stretch of text, white: colour comes from texture modulation, so a label that fades
// or changes colour reuses it.
struct GlyphRun {
    uint64_t key = 0;
    std::string text;
    int px = 0;
    bool bold = false;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t layout_stamp = 0;  // last layout that used it: never evicted from under that layout
};

struct TextPiece {
    GlyphRun* run = nullptr;
    Color color;
    int line = 0;
    float x = 0;  // from the line's left edge
    int ascent = 0;
};

struct TextLine {
    float width = 0;
    int ascent = 0;
    int line_skip = 0;
};

struct RenderDevice::Impl {
    SDL_Window* window = nullptr;    // not owned
    SDL_Surface* surface = nullptr;  // software target, owned
    SDL_Renderer* renderer = nullptr;
    bool software = false;  // its large textured triangles are drawn in parts (see emit)
    uint64_t frame = 0;
    RenderStats stats;

    std::vector<SpriteEntry> sprites;
    std::unordered_map<std::string, uint32_t, StringHash, std::equal_to<>> sprite_ids;

    bool ttf_ready = false;
    bool font_searched = false;
    bool font_warned = false;
    std::string regular_path, bold_path;
    std::deque<FontEntry> fonts;  // stable addresses
    std::list<GlyphRun> glyph_lru;  // most recent first
    std::unordered_map<uint64_t, std::list<GlyphRun>::iterator> glyph_index;
    // Scratch reused by every text call.
    std::vector<TextRun> runs;
    std::vector<TextPiece> pieces;
    std::vector<TextLine> lines;
    std::string c_text;
    uint64_t layout_count = 0;
    int out_w = 0, out_h = 0;  // output size, refreshed each frame

    ~Impl();
    bool make_software_target(int width, int height);
    void drop_textures();
    void drop_text_cache();
    void evict_sprite_textures();
    SDL_Texture* sprite_texture(SpriteEntry& sprite, float need_px);
    bool texture_for(SpriteEntry& sprite, const Quad& quad, SDL_Texture*& tex, Color& color);

    // Text half (render_text.cpp).
    void close_fonts();
    const FontEntry* font(int px, bool bold);
    GlyphRun* glyph_run(std::string_view text, const FontEntry& font);
    bool layout(std::string_view text, const TextStyle& style);
};

}  // namespace eng::gfx
