// Text half of RenderDevice: DejaVu Sans through SDL_ttf, laid out from rich-text runs, with a
// small cache of rendered runs so HUD labels redrawn every frame never touch the font library.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/render/device_impl.h"

namespace eng::gfx {
namespace {

// A soft limit: glyph_run keeps the runs stamped by the current layout, so one very long text can
// push the cache past this until later misses trim it.
constexpr size_t kGlyphCacheSize = 256;
constexpr int kMaxTextPx = 512;

// Where Debian (fonts-dejavu-core) and a couple of other common layouts keep DejaVu Sans.
constexpr const char* kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/dejavu-sans-fonts",
};

// Rounding to whole pixels lets 23.6 and 24.2 share one font and its cached runs. Zero, negative
// and NaN sizes fail the comparison and give 1, as 0.3 does; 900 is cut to 512.
int pixel_size(float size_px) {
    if (!(size_px > 0)) return 1;
    return std::min(kMaxTextPx, std::max(1, int(std::lround(size_px))));
}

// Size and weight are mixed in as one number after the text: 24 px gives 48 regular and 49 bold.
// Different texts can still share a key, so glyph_run compares the stored text, size and weight
// before it accepts a hit.
uint64_t run_key(std::string_view text, int px, bool bold) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= uint64_t(px) * 2 + (bold ? 1 : 0);
    h *= 1099511628211ull;
    return h;
}

}  // namespace

// Entries with a null font record failed opens; clearing them as well lets those sizes be tried
// again. Pointers returned by font() are dead afterwards.
void RenderDevice::Impl::close_fonts() {
    for (FontEntry& f : fonts) {
        if (f.font) TTF_CloseFont(f.font);
    }
    fonts.clear();
}

// glyph_index holds iterators into glyph_lru, so both are emptied together. The pieces of the last
// layout point at these runs too and must not be drawn after this.
void RenderDevice::Impl::drop_text_cache() {
    for (GlyphRun& g : glyph_lru) SDL_DestroyTexture(g.texture);
    glyph_lru.clear();
    glyph_index.clear();
}

const FontEntry* RenderDevice::Impl::font(int px, bool bold) {
    for (const FontEntry& f : fonts) {
        if (f.px == px && f.bold == bold) return f.font ? &f : nullptr;
    }
    // The search and TTF_Init run once, on the first request. If either fails, ttf_ready stays
    // false and later calls return null without touching the disk again.
    if (!font_searched) {
        font_searched = true;
        std::error_code ec;
        for (const char* dir : kFontDirs) {
            std::filesystem::path regular = std::filesystem::path(dir) / "DejaVuSans.ttf";
            if (!std::filesystem::is_regular_file(regular, ec)) continue;
            regular_path = regular.string();
            std::filesystem::path heavy = std::filesystem::path(dir) / "DejaVuSans-Bold.ttf";
            if (std::filesystem::is_regular_file(heavy, ec)) bold_path = heavy.string();
            break;
        }
        if (regular_path.empty()) {
            log::warning("render: DejaVu Sans not found (install fonts-dejavu-core); no text");
            font_warned = true;
        } else if (TTF_Init() != 0) {
            log::warning(std::string("render: font library failed: ") + TTF_GetError() +
                         "; no text");
            font_warned = true;
            regular_path.clear();
        } else {
            ttf_ready = true;
        }
    }
    if (!ttf_ready) return nullptr;

    FontEntry entry;
    entry.px = px;
    entry.bold = bold;
    const std::string& path = bold && !bold_path.empty() ? bold_path : regular_path;
    entry.font = TTF_OpenFont(path.c_str(), px);
    if (entry.font) {
        // Without the bold face, the font library's synthetic bold stands in.
        if (bold && bold_path.empty()) TTF_SetFontStyle(entry.font, TTF_STYLE_BOLD);
        entry.ascent = TTF_FontAscent(entry.font);
        entry.line_skip = TTF_FontLineSkip(entry.font);
    } else if (!font_warned) {
        log::warning("render: cannot open " + path + ": " + TTF_GetError() + "; no text");
        font_warned = true;
    }
    fonts.push_back(entry);  // a failed size is remembered too, so it is not retried every frame
    return fonts.back().font ? &fonts.back() : nullptr;
}

GlyphRun* RenderDevice::Impl::glyph_run(std::string_view text, const FontEntry& f) {
    const uint64_t key = run_key(text, f.px, f.bold);
    if (auto it = glyph_index.find(key); it != glyph_index.end()) {
        GlyphRun& g = *it->second;
        if (g.px == f.px && g.bold == f.bold && g.text == text) {
            // splice moves the list node without invalidating iterators, so the entry in
            // glyph_index still points at it. The new stamp protects the run from eviction while
            // this layout is in use.
            glyph_lru.splice(glyph_lru.begin(), glyph_lru, it->second);
            g.layout_stamp = layout_count;
            return &g;
        }
        SDL_DestroyTexture(g.texture);  // another text with the same key: it makes way
        glyph_lru.erase(it->second);
        glyph_index.erase(it);
    }

    // A string_view need not end in a zero byte, which the font library's C string does.
    c_text.assign(text);
    // Rendered in white so that draw_text can tint it by colour modulation; colour is therefore
    // not part of the key, and a label that changes colour reuses its texture.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f.font, c_text.c_str(), {255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surf);
    int w = surf->w, h = surf->h;
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++stats.text_renders;

    glyph_lru.push_front({key, c_text, f.px, f.bold, tex, w, h, layout_count});
    glyph_index[key] = glyph_lru.begin();
    // The oldest runs go first, but eviction stops at one stamped by this layout, because pieces
    // already points at it.
    while (glyph_lru.size() > kGlyphCacheSize && glyph_lru.back().layout_stamp != layout_count) {
        GlyphRun& old = glyph_lru.back();
        SDL_DestroyTexture(old.texture);
        glyph_index.erase(old.key);
        glyph_lru.pop_back();
    }
    return &glyph_lru.front();
}

// Fills pieces and lines for measure_text and draw_text; both are valid only until the next
// layout. False means there is nothing to measure or draw.
bool RenderDevice::Impl::layout(std::string_view text, const TextStyle& style) {
    pieces.clear();
    lines.clear();
    if (text.empty() || !renderer) return false;
    const FontEntry* base = font(pixel_size(style.size_px), style.bold);
    if (!base) return false;
    const int base_ascent = base->ascent, base_skip = base->line_skip;
    // Must advance before the first glyph_run call, or runs of the previous layout would count as
    // still in use.
    ++layout_count;

    parse_rich_text(text, style, runs);
    lines.push_back({});
    for (const TextRun& r : runs) {
        std::string_view rest = r.text;
        for (;;) {
            size_t nl = rest.find('\n');
            std::string_view seg = rest.substr(0, nl);
            if (!seg.empty() && seg.back() == '\r') seg.remove_suffix(1);
            if (!seg.empty()) {
                if (const FontEntry* f = font(pixel_size(r.size_px), r.bold)) {
                    TextLine& line = lines.back();
                    line.ascent = std::max(line.ascent, f->ascent);
                    line.line_skip = std::max(line.line_skip, f->line_skip);
                    if (GlyphRun* g = glyph_run(seg, *f)) {
                        const int index = int(lines.size()) - 1;
                        // The line's width so far is the piece's x offset: after a run 30 px wide,
                        // the next starts at 30, and if it is 20 wide the line grows to 50.
                        pieces.push_back({g, r.color, index, line.width, f->ascent});
                        line.width += float(g->w);
                    }
                }
            }
            if (nl == std::string_view::npos) break;
            lines.push_back({});
            rest.remove_prefix(nl + 1);
        }
    }
    // Lines without text got no metrics from a run, so they take the base font's height. With a
    // skip of 28, two newlines between two words measure 84 px.
    for (TextLine& line : lines) {
        if (line.line_skip == 0) {
            line.ascent = base_ascent;
            line.line_skip = base_skip;
        }
    }
    return true;
}

Vec2 RenderDevice::measure_text(std::string_view utf8, const TextStyle& style) {
    Impl& d = *impl_;
    if (!d.layout(utf8, style)) return {};
    Vec2 size;
    for (const TextLine& line : d.lines) {
        size.x = std::max(size.x, line.width);
        size.y += float(line.line_skip);
    }
    return size;
}

void RenderDevice::draw_text(std::string_view utf8, Vec2 anchor_px, const TextStyle& style) {
    Impl& d = *impl_;
    if (!std::isfinite(anchor_px.x) || !std::isfinite(anchor_px.y)) return;
    if (!d.layout(utf8, style)) return;
    const float pull = style.align < 0 ? 0.0f : (style.align > 0 ? 1.0f : 0.5f);
    float top = std::round(anchor_px.y);
    size_t next = 0;
    for (int li = 0; li < int(d.lines.size()); ++li) {
        const TextLine& line = d.lines[size_t(li)];
        // Whole pixels keep glyph edges sharp.
        float left = std::round(anchor_px.x - line.width * pull);
        // Pieces were appended in line order, so one cursor walks them all across the outer loop.
        for (; next < d.pieces.size() && d.pieces[next].line == li; ++next) {
            const TextPiece& p = d.pieces[next];
            SDL_Color c = to_sdl(p.color);
            if (c.a == 0) continue;
            // Colour and alpha stay set on the texture, and several pieces can share one cached
            // run, so they are set before each copy.
            SDL_SetTextureColorMod(p.run->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(p.run->texture, c.a);
            // Mixed sizes share a baseline: on a line with ascent 30, a piece with ascent 18 is
            // moved down by 12.
            SDL_FRect dst{left + p.x, top + float(line.ascent - p.ascent), float(p.run->w),
                          float(p.run->h)};
            SDL_RenderCopyF(d.renderer, p.run->texture, nullptr, &dst);
        }
        top += float(line.line_skip);
    }
}

}  // namespace eng::gfx
