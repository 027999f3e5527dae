/*
 * Turns SVG sprites, plain quads and lines into textured triangles for an SDL renderer that works
 * on a window or on an in-memory surface. A sprite name becomes an index into a table that keeps
 * the SVG text; a draw call culls its quad, cuts the unit square into triangles, picks a texture
 * near the size needed on screen and hands both to emit(). Textures are made at the first draw
 * that needs them and counted in bytes. begin_frame() advances the frame number that marks
 * textures as in use, so it has to come before a frame's draws, and end_frame() after them. When a
 * resize leaves no renderer, draw calls return without drawing.
 */
#include "engine/render/render_device.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/render/device_impl.h"

namespace eng::gfx {
namespace {

constexpr int kMinBucket = 8;
// A square sprite at this size takes 2048 * 2048 * 4 bytes, 16 MiB, so eight of them fill the
// texture budget exactly.
constexpr int kMaxBucket = 2048;
// A texture somewhat larger than needed is reused rather than rasterising a smaller one, so a
// sprite that shrinks (a pop-out tween) costs nothing; much larger would look soft when minified.
constexpr float kReuseRatio = 1.6f;
constexpr size_t kTextureBudget = size_t(128) << 20;
constexpr Vec2 kPlaceholderSize{100, 100};
// Upper limit for each side of a software target; with both sides at the limit the pixels alone
// take 1 GiB.
constexpr int kMaxSoftwareSide = 16384;

// Raster sizes in x1.25 steps: a sprite is never drawn more than 25% minified.
const std::vector<int>& buckets() {
    // Built once, on the first call, and strictly ascending, which bucket_for() relies on to stop
    // at the first match. The list begins 8, 10, 13, 16, 20, 25, 31, 39, 48, 60, 75, 94.
    static const std::vector<int> list = [] {
        std::vector<int> out;
        // s keeps the unrounded size, so rounding up does not build up from step to step: 12.5 is
        // stored as 13, but the next step is 15.625 (stored as 16), not 13 * 1.25.
        for (float s = kMinBucket; s < kMaxBucket; s *= 1.25f) {
            int v = int(std::ceil(s));
            if (out.empty() || v > out.back()) out.push_back(v);
        }
        out.push_back(kMaxBucket);
        return out;
    }();
    return list;
}

// Smallest bucket that covers need_px: 50 gives 60. Above 2048 the largest bucket is returned and
// the renderer stretches the picture.
int bucket_for(float need_px) {
    for (int b : buckets()) {
        if (float(b) >= need_px) return b;
    }
    return kMaxBucket;
}

// Has to run before off_screen(): comparisons with NaN are false, so a broken corner could pass
// the culling test and reach the renderer.
bool finite(const Quad& q) {
    for (const Vec2& p : q.p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
}

// Tests the bounding box of the points, so it may keep a rotated shape that misses the screen but
// does not drop one that shows. A box that just touches the edge counts as on screen. Needs n of
// at least 1.
bool off_screen(const Vec2* pts, int n, int w, int h) {
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x); x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y); y1 = std::max(y1, pts[i].y);
    }
    return x1 < 0 || y1 < 0 || x0 > float(w) || y0 > float(h);
}
bool off_screen(const Quad& q, int w, int h) { return off_screen(q.p, 4, w, h); }

// Maps a unit-square point to pixels by blending along the bottom and top edges, then between
// them. It fixes the corner order of a quad: p[0] bottom left, p[1] bottom right, p[2] top right,
// p[3] top left.
Vec2 quad_point(const Quad& q, LocalPoint l) {
    Vec2 bottom = Vec2::lerp(q.p[0], q.p[1], l.u);
    Vec2 top = Vec2::lerp(q.p[3], q.p[2], l.u);
    return Vec2::lerp(bottom, top, l.v);
}

// Value of attribute `name` inside the root element's text, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        size_t after = at + name.size();
        // White space must come before the name, so a search for "width" passes over the end of
        // "stroke-width" and goes on to the real attribute.
        bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t eq = after;
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (starts && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                size_t end = tag.find(tag[q], q + 1);
                if (end != std::string_view::npos) return tag.substr(q + 1, end - q - 1);
            }
            // The name and '=' were found but the value has no quotes or no closing quote: the
            // search ends here instead of trying a later match.
            return {};
        }
        at = after;
    }
    return {};
}

// Reads up to `count` numbers separated by spaces or commas; returns how many were read. Lengths
// with units ("100px") read their number; percentages mean nothing without a viewport.
int read_numbers(std::string_view text, float* out, int count) {
    // strtof needs a terminating zero, which a view into the SVG text does not have.
    std::string buf(text);
    const char* p = buf.c_str();
    int n = 0;
    while (n < count) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p) break;
        // One percentage voids the whole list, even when earlier numbers were already written to
        // out. Callers compare the returned count with the one they need, so "100%" as a width
        // counts as no width.
        if (*end == '%') return 0;
        out[n++] = v;
        p = end;
        while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
    }
    return n;
}

// Finds the sprite's natural size from the root tag: viewBox first, then width and height, then a
// trial rasterisation. viewBox="0 0 64 32" with width="100%" gives 64 x 32. When the tag declares
// a size the drawing itself is not parsed here, so a broken one shows up later, in
// sprite_texture(). On success both sides are above zero, which texture_for() needs for its
// divisions.
bool svg_size(const std::string& svg, Vec2& out) {
    size_t start = svg.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string_view tag(svg.data() + start, end - start);
    float box[4];
    if (read_numbers(attribute(tag, "viewBox"), box, 4) == 4 && box[2] > 0 && box[3] > 0) {
        out = {box[2], box[3]};
        return true;
    }
    float w = 0, h = 0;
    if (read_numbers(attribute(tag, "width"), &w, 1) == 1 &&
        read_numbers(attribute(tag, "height"), &h, 1) == 1 && w > 0 && h > 0) {
        out = {w, h};
        return true;
    }
    // No declared size: the rasteriser measures the drawing itself.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return false;
    // A width and height of 0 ask for the drawing's own size. The loader does not close the
    // stream, so it is closed here whether or not loading worked.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!s) return false;
    out = {float(s->w), float(s->h)};
    SDL_FreeSurface(s);
    return out.x > 0 && out.y > 0;
}

// Accepts relative names with forward slashes, such as "ui/button". Refuses an empty name, a
// leading '/', a backslash, a zero byte and ".." as a whole path segment.
bool safe_sprite_name(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t at = 0;
    while ((at = name.find("..", at)) != std::string_view::npos) {
        // Both ends are checked so that "a/../b" is refused while "a..b" passes.
        bool seg_start = at == 0 || name[at - 1] == '/';
        bool seg_end = at + 2 == name.size() || name[at + 2] == '/';
        if (seg_start && seg_end) return false;
        at += 2;
    }
    return true;
}

bool read_file(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // An empty file counts as unreadable, so the caller treats it like a missing one.
    return !out.empty();
}

}  // namespace

// --- Impl ------------------------------------------------------------------------------------

RenderDevice::Impl::~Impl() {
    // Order matters: textures go before the renderer that owns them, the renderer before the
    // surface it draws into, and fonts before TTF_Quit(). The window belongs to the caller and is
    // left alone.
    drop_textures();
    drop_text_cache();
    close_fonts();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (ttf_ready) TTF_Quit();
}

// Creates the surface and a renderer that draws straight into it. On failure both pointers are
// null again and out_w and out_h are untouched; resize() has set those to 0 beforehand.
bool RenderDevice::Impl::make_software_target(int width, int height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log::error(std::string("render: cannot create a ") + std::to_string(width) + "x" +
                   std::to_string(height) + " surface: " + SDL_GetError());
        return false;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log::error(std::string("render: cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        surface = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    software = true;
    out_w = width;
    out_h = height;
    return true;
}

// Keeps the SVG text and the placeholder flags, so sprites are rasterised again at their next draw
// without reading the disk.
void RenderDevice::Impl::drop_textures() {
    for (SpriteEntry& s : sprites) {
        for (SpriteTexture& t : s.textures) SDL_DestroyTexture(t.texture);
        s.textures.clear();
    }
    stats.texture_bytes = 0;
}

// Frees the least recently drawn textures, one per pass, until the total is within the budget.
// References to elements of a sprite's texture list do not survive this call.
void RenderDevice::Impl::evict_sprite_textures() {
    while (stats.texture_bytes > kTextureBudget) {
        SpriteEntry* owner = nullptr;
        size_t index = 0;
        // Starting from the current frame with a strict comparison leaves out textures used in
        // this frame. Draws already made with them stay valid, and the total may exceed the budget
        // until a later frame.
        uint64_t oldest = frame;
        for (SpriteEntry& s : sprites) {
            for (size_t i = 0; i < s.textures.size(); ++i) {
                if (s.textures[i].last_used < oldest) {
                    oldest = s.textures[i].last_used;
                    owner = &s;
                    index = i;
                }
            }
        }
        if (!owner) return;  // everything alive was drawn this frame
        SpriteTexture& t = owner->textures[index];
        SDL_DestroyTexture(t.texture);
        stats.texture_bytes -= t.bytes;
        owner->textures.erase(owner->textures.begin() + long(index));
    }
}

// Returns a texture whose long side suits need_px, rasterising one if none fits. For need_px 50
// the target is 60 and buckets up to 96 are reused, so an existing 60, 75 or 94 serves, the
// smallest first, while a 117 does not.
SDL_Texture* RenderDevice::Impl::sprite_texture(SpriteEntry& sprite, float need_px) {
    const int target = bucket_for(need_px);
    SpriteTexture* best = nullptr;
    for (SpriteTexture& t : sprite.textures) {
        if (t.bucket >= target && float(t.bucket) <= float(target) * kReuseRatio &&
            (!best || t.bucket < best->bucket)) {
            best = &t;
        }
    }
    if (best) {
        best->last_used = frame;
        return best->texture;
    }

    // The stream reads the sprite's own text in place, so that string must stay unchanged until
    // the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.svg.data(), int(sprite.svg.size()));
    SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, target, target) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* tex = surf ? SDL_CreateTextureFromSurface(renderer, surf) : nullptr;
    if (!tex) {
        log::warning("render: sprite '" + sprite.name + "' cannot be rasterised (" +
                     SDL_GetError() + "); drawing a placeholder");
        if (surf) SDL_FreeSurface(surf);
        // A failure is final for this sprite: its other sizes are freed too and the flag makes
        // texture_for() skip it from now on, so the warning appears once instead of on each draw.
        for (SpriteTexture& t : sprite.textures) {
            SDL_DestroyTexture(t.texture);
            stats.texture_bytes -= t.bytes;
        }
        sprite.textures.clear();
        sprite.placeholder = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Counted from the surface's real size, not the bucket, and before the surface is freed: a 60
    // x 30 picture in bucket 60 is 7200 bytes.
    size_t bytes = size_t(surf->w) * size_t(surf->h) * 4;
    SDL_FreeSurface(surf);
    sprite.textures.push_back({target, tex, frame, bytes});
    stats.texture_bytes += bytes;
    ++stats.sprite_rasterisations;
    // The new texture carries the current frame number, so this eviction cannot free the one about
    // to be returned. It may free older sizes of the same sprite.
    evict_sprite_textures();
    return tex;
}

// --- RenderDevice -----------------------------------------------------------------------------

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because Impl is a complete type at this point, which deleting it requires.
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::create_for_window(SDL_Window* window) {
    if (!window) {
        log::error("render: no window to draw into");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) {
        log::info(std::string("render: no accelerated renderer (") + SDL_GetError() +
                  "), drawing in software");
        // Second try: slower, but it works without a usable graphics driver.
        impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer) {
        log::error(std::string("render: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Asks the renderer what it is, since the flag decides whether emit() splits large triangles.
    // If the query fails, the flag stays false.
    impl->software =
        SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_GetRendererOutputSize(impl->renderer, &impl->out_w, &impl->out_h);
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

std::unique_ptr<RenderDevice> RenderDevice::create_software(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSoftwareSide || height > kMaxSoftwareSide) {
        log::error("render: bad software target size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->make_software_target(width, height)) return nullptr;
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

int RenderDevice::width() const {
    // Asks SDL for the current size, so after a window resize this can be newer than out_w, which
    // culling uses and begin_frame() refreshes.
    if (impl_->window && impl_->renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
        return w;
    }
    return impl_->out_w;
}

int RenderDevice::height() const {
    if (impl_->window && impl_->renderer) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
        return h;
    }
    return impl_->out_h;
}

// Changes the size of a software target; a window's output follows the window, so the call does
// nothing there. A bad size is ignored and the old target kept.
void RenderDevice::resize(int width, int height) {
    Impl& d = *impl_;
    if (d.window) return;
    if (width == d.out_w && height == d.out_h && d.renderer) return;
    if (width <= 0 || height <= 0 || width > kMaxSoftwareSide || height > kMaxSoftwareSide) {
        log::warning("render: ignoring resize to " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    // Textures belong to the renderer, which belongs to the surface: all three start over.
    d.drop_textures();
    d.drop_text_cache();
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.surface) SDL_FreeSurface(d.surface);
    d.renderer = nullptr;
    d.surface = nullptr;
    // Cleared first so that a failed creation leaves a size of 0 x 0 and no renderer. Drawing then
    // does nothing until a later resize() succeeds.
    d.out_w = d.out_h = 0;
    d.make_software_target(width, height);
}

void RenderDevice::begin_frame(Color clear) {
    Impl& d = *impl_;
    // Advances even without a renderer. Textures last used under the previous number become
    // candidates for eviction from here on.
    ++d.frame;
    if (!d.renderer) return;
    if (d.window) SDL_GetRendererOutputSize(d.renderer, &d.out_w, &d.out_h);
    // A clip left set by the previous frame would otherwise cut this frame's draws.
    SDL_RenderSetClipRect(d.renderer, nullptr);
    SDL_Color c = to_sdl(clear);
    SDL_SetRenderDrawColor(d.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(d.renderer);
}

void RenderDevice::end_frame() {
    Impl& d = *impl_;
    if (!d.renderer) return;
    if (d.window) {
        SDL_RenderPresent(d.renderer);
    } else {
        // There is nothing to present, but SDL may still hold queued draws; the flush puts them
        // into the surface before anyone reads its pixels.
        SDL_RenderFlush(d.renderer);
    }
}

// Limits later draws to a rectangle in output pixels, until the next call or the next
// begin_frame(). Null lifts the limit.
void RenderDevice::set_clip(const Rect* r) {
    Impl& d = *impl_;
    if (!d.renderer) return;
    if (!r) {
        SDL_RenderSetClipRect(d.renderer, nullptr);
        return;
    }
    // Whole pixels whose centres lie inside; an empty rectangle hides everything.
    int x0 = int(std::lround(r->x)), y0 = int(std::lround(r->y));
    // The far edges are rounded, not the width, so neighbouring rectangles meet without a gap or
    // overlap: x 10.4 with w 5.3 covers pixels 10 to 15, and a rectangle starting at 15.7 begins
    // at pixel 16.
    int x1 = int(std::lround(r->x + r->w)), y1 = int(std::lround(r->y + r->h));
    SDL_Rect clip{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    if (clip.w == 0 || clip.h == 0) clip = {-1, -1, 1, 1};  // SDL reads an empty rect as none
    SDL_RenderSetClipRect(d.renderer, &clip);
}

// On a window, call it after the draws and before end_frame(): once a frame is presented, SDL no
// longer guarantees what the back buffer holds. Returns false without a warning when there is no
// renderer.
bool RenderDevice::save_png(const std::filesystem::path& file) {
    Impl& d = *impl_;
    if (!d.renderer) return false;
    bool ok = false;
    // A screen has no transparency: the picture is saved without the alpha that blending leaves
    // in the target, so every pixel of the shot is opaque.
    if (d.surface) {
        // Queued draws must reach the surface before it is copied.
        SDL_RenderFlush(d.renderer);
        if (SDL_Surface* shot = SDL_ConvertSurfaceFormat(d.surface, SDL_PIXELFORMAT_RGB24, 0)) {
            ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
            SDL_FreeSurface(shot);
        }
    } else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(d.renderer, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        if (shot) {
            ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                      shot->pitch) == 0 &&
                 IMG_SavePNG(shot, file.string().c_str()) == 0;
            SDL_FreeSurface(shot);
        }
    }
    if (!ok) log::warning("render: cannot save " + file.string() + ": " + SDL_GetError());
    return ok;
}

// Null for a window. The device keeps ownership, and a resize() that rebuilds the target frees
// this surface, so callers should not hold the pointer across one.
SDL_Surface* RenderDevice::surface() const { return impl_->surface; }

const RenderStats& RenderDevice::stats() const { return impl_->stats; }

// Finds or registers a sprite. Bad and missing names are registered too, as placeholders, so each
// name costs one disk read and one warning at most. Entries are not removed or reordered here, so
// an id keeps its meaning across resize().
SpriteId RenderDevice::sprite(std::string_view name) {
    Impl& d = *impl_;
    if (auto it = d.sprite_ids.find(name); it != d.sprite_ids.end()) return {it->second};

    SpriteEntry entry;
    entry.name = std::string(name);
    if (!safe_sprite_name(name)) {
        log::warning("render: bad sprite name '" + entry.name + "'; drawing a placeholder");
        entry.placeholder = true;
    } else {
        auto file = paths::assets_dir() / "sprites" / (entry.name + ".svg");
        if (!read_file(file, entry.svg)) {
            log::warning("render: sprite '" + entry.name + "' not found (" + file.string() +
                         "); drawing a placeholder");
            entry.placeholder = true;
        } else if (!svg_size(entry.svg, entry.size)) {
            log::warning("render: sprite '" + entry.name +
                         "' has no usable size or does not parse; drawing a placeholder");
            entry.placeholder = true;
        }
    }
    if (entry.placeholder) {
        entry.svg.clear();
        entry.size = kPlaceholderSize;
    }
    uint32_t index = uint32_t(d.sprites.size());
    // The name is copied into the map before the entry is moved away in the next step; the other
    // way round the key would come from a moved-from string.
    d.sprite_ids.emplace(entry.name, index);
    d.sprites.push_back(std::move(entry));
    return {index};
}

// Layout size in the sprite's own units, not pixels on screen. A placeholder found at load time
// reports 100 x 100; a sprite that fails later, while being rasterised, keeps its declared size.
Vec2 RenderDevice::sprite_size(SpriteId id) const {
    if (!id.valid() || id.index >= impl_->sprites.size()) return {};
    return impl_->sprites[id.index].size;
}

// Can change from false to true at a sprite's first draw, when a file with a declared size turns
// out not to rasterise.
bool RenderDevice::is_placeholder(SpriteId id) const {
    if (!id.valid() || id.index >= impl_->sprites.size()) return false;
    return impl_->sprites[id.index].placeholder;
}

namespace {

// The larger of 15 points for a pie and 18 for the fan of an eight-cornered region, so the fixed
// array in emit() holds either.
constexpr int kMaxEmitVertices = std::max(kMaxFillVertices, 3 * (kMaxRegionPoints - 2));

// SDL 2.26's software triangle filler overflows its fixed-point texture sums once a triangle's
// pixel area times the texture's longer side passes about 2^29: it then samples outside the
// picture (a stray copy of its edge) or outside the texture's memory. Such triangles are drawn as
// a grid of parts small enough, with a wide margin.
constexpr double kSoftwareTriangleBudget = double(1 << 27);
constexpr int kMaxParts = 16;  // parts along each edge; 1280x720 on a 2048 texture needs 4

// Half the cross product of two edges after mapping to pixels. The absolute value makes mirrored
// quads count the same.
double pixel_area(const Quad& quad, LocalPoint a, LocalPoint b, LocalPoint c) {
    Vec2 pa = quad_point(quad, a), pb = quad_point(quad, b), pc = quad_point(quad, c);
    return std::fabs(double(pb.x - pa.x) * (pc.y - pa.y) - double(pc.x - pa.x) * (pb.y - pa.y)) *
           0.5;
}

// Parts along each edge for the largest triangle; every triangle of the call takes the same
// count, so the edges they share are cut at the same points and no crack opens between them.
int parts_for(SDL_Texture* tex, const Quad& quad, const LocalPoint* pts, int n) {
    int tw = 0, th = 0;
    // Without a texture there are no texture sums to overflow, so one part is enough.
    if (!tex || SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return 1;
    double area = 0;
    for (int i = 0; i + 2 < n; i += 3)
        area = std::max(area, pixel_area(quad, pts[i], pts[i + 1], pts[i + 2]));
    // Splitting each edge in k parts divides this load by k * k. At 1280x720 on a 2048 texture a
    // triangle covers 460800 pixels, a load of about 944 million: 2 parts leave 236 million, over
    // the budget of 134 million, and 4 parts leave 59 million.
    const double load = area * double(std::max(tw, th));
    int parts = 1;
    while (parts < kMaxParts && load / double(parts * parts) > kSoftwareTriangleBudget) parts *= 2;
    return parts;
}

// Sends a triangle list in unit-square coordinates to SDL, mapped onto the quad and coloured per
// vertex. n must be a multiple of 3 and at most kMaxEmitVertices. A null texture gives plain
// colour.
void emit(SDL_Renderer* renderer, SDL_Texture* tex, const Quad& quad, const LocalPoint* pts, int n,
          Color color, bool software) {
    SDL_Color c = to_sdl(color);
    auto vertex = [&](LocalPoint l) {
        Vec2 p = quad_point(quad, l);
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = c;
        // v runs upwards in the unit square, but texture rows run downwards, hence the flip.
        v.tex_coord = {l.u, 1.0f - l.v};
        return v;
    };
    const int parts = software ? parts_for(tex, quad, pts, n) : 1;
    if (parts == 1) {
        SDL_Vertex v[kMaxEmitVertices];
        for (int i = 0; i < n; ++i) v[i] = vertex(pts[i]);
        SDL_RenderGeometry(renderer, tex, v, n, nullptr, 0);
        return;
    }
    // Each triangle (a, b, c) as a grid: the point (i, j) is a + (b - a) i/k + (c - a) j/k.
    constexpr int kBatch = 3 * 256;
    // Room for 256 triangles, which is one source triangle at the finest split of 16 * 16.
    SDL_Vertex v[kBatch];
    int used = 0;
    const float k = float(parts);
    for (int t = 0; t + 2 < n; t += 3) {
        const LocalPoint a = pts[t], b = pts[t + 1], cc = pts[t + 2];
        auto at = [&](int i, int j) {
            float s = float(i) / k, r = float(j) / k;
            return LocalPoint{a.u + (b.u - a.u) * s + (cc.u - a.u) * r,
                              a.v + (b.v - a.v) * s + (cc.v - a.v) * r};
        };
        auto put = [&](LocalPoint p0, LocalPoint p1, LocalPoint p2) {
            // The buffer is sent before a triangle that would not fit, so no triangle is divided
            // between two batches.
            if (used + 3 > kBatch) {
                SDL_RenderGeometry(renderer, tex, v, used, nullptr, 0);
                used = 0;
            }
            v[used++] = vertex(p0);
            v[used++] = vertex(p1);
            v[used++] = vertex(p2);
        };
        for (int j = 0; j < parts; ++j)
            for (int i = 0; i + j < parts; ++i) {
                // Each cell gives an upright triangle and, except along the slanted edge, an
                // inverted one that fills the gap beside it. With 4 parts that makes 10 + 6 = 16
                // triangles of equal shape.
                put(at(i, j), at(i + 1, j), at(i, j + 1));
                if (i + j + 1 < parts) put(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    // Sends what is left of the last batch.
    if (used > 0) SDL_RenderGeometry(renderer, tex, v, used, nullptr, 0);
}

}  // namespace

// The texture a sprite drawn on this quad uses; false when it is too small to show. A missing or
// broken sprite gives a null texture and a magenta colour.
bool RenderDevice::Impl::texture_for(SpriteEntry& s, const Quad& quad, SDL_Texture*& tex,
                                     Color& color) {
    tex = nullptr;
    if (!s.placeholder) {
        // Rasterise for the longer of each pair of opposite edges: a squashed or sheared sprite
        // keeps its detail along the axis that still shows it full size.
        float w_px = std::max((quad.p[1] - quad.p[0]).length(), (quad.p[2] - quad.p[3]).length());
        float h_px = std::max((quad.p[3] - quad.p[0]).length(), (quad.p[2] - quad.p[1]).length());
        // The axis with the larger scale decides. A 64 x 32 sprite squashed onto 32 x 32 pixels
        // has scales 0.5 and 1, so it needs 64 pixels on its long side and gets bucket 75.
        float scale = std::max(w_px / s.size.x, h_px / s.size.y);
        float need = scale * std::max(s.size.x, s.size.y);
        if (need < 0.5f) return false;
        tex = sprite_texture(s, need);
    }
    // Tests the texture and not the flag, because sprite_texture() may have failed just now. The
    // caller's alpha is kept, so a placeholder fades like the sprite would.
    if (!tex) color = {1, 0, 1, color.a};  // magenta: a missing sprite is seen, not hidden
    return true;
}

void RenderDevice::draw_sprite(SpriteId id, const Quad& quad, Color tint, const Fill& fill) {
    Impl& d = *impl_;
    if (!d.renderer || !id.valid() || id.index >= d.sprites.size()) return;
    // Written as !(a > 0) so that a NaN alpha is refused too. These tests come before the texture
    // lookup: a hidden sprite is not rasterised, and its old textures age towards eviction.
    if (!(tint.a > 0) || !finite(quad) || off_screen(quad, d.out_w, d.out_h)) return;
    LocalPoint pts[kMaxFillVertices];
    int n = fill_triangles(fill, pts);
    if (n == 0) return;
    SDL_Texture* tex = nullptr;
    Color color = tint;
    if (!d.texture_for(d.sprites[id.index], quad, tex, color)) return;
    emit(d.renderer, tex, quad, pts, n, color, d.software);
}

void RenderDevice::draw_sprite_region(SpriteId id, const Quad& quad, Color tint,
                                      const Region& region) {
    Impl& d = *impl_;
    if (!d.renderer || !id.valid() || id.index >= d.sprites.size()) return;
    // Checked before the arrays below are filled, since they hold kMaxRegionPoints corners and the
    // fan made from them.
    if (region.count < 3 || region.count > kMaxRegionPoints) return;
    if (!(tint.a > 0) || !finite(quad)) return;
    // Culled by the region's own corners: most of a fragment's whole-sprite quad lies elsewhere.
    Vec2 corners[kMaxRegionPoints];
    for (int i = 0; i < region.count; ++i) corners[i] = quad_point(quad, region.p[i]);
    if (off_screen(corners, region.count, d.out_w, d.out_h)) return;
    SDL_Texture* tex = nullptr;
    Color color = tint;
    if (!d.texture_for(d.sprites[id.index], quad, tex, color)) return;
    // A fan from the first corner: the region is convex.
    LocalPoint pts[3 * (kMaxRegionPoints - 2)];
    int n = 0;
    // Five corners give the triangles (0,1,2), (0,2,3) and (0,3,4). Texture size is still chosen
    // from the whole quad, so a fragment is as sharp as the full sprite.
    for (int i = 1; i + 1 < region.count; ++i) {
        pts[n++] = region.p[0];
        pts[n++] = region.p[i];
        pts[n++] = region.p[i + 1];
    }
    emit(d.renderer, tex, quad, pts, n, color, d.software);
}

void RenderDevice::draw_quad(const Quad& quad, Color color) {
    Impl& d = *impl_;
    if (!d.renderer || !(color.a > 0) || !finite(quad) || off_screen(quad, d.out_w, d.out_h)) {
        return;
    }
    LocalPoint pts[kMaxFillVertices];
    // A default Fill shows everything, so this yields the two triangles of the whole square.
    int n = fill_triangles({}, pts);
    emit(d.renderer, nullptr, quad, pts, n, color, d.software);
}

// Draws the line as a thin quad with flat ends that stop exactly at a and b.
void RenderDevice::draw_line(Vec2 a, Vec2 b, Color color, float width_px) {
    if (!(width_px > 0)) return;
    Vec2 along = b - a;
    float len = along.length();
    // Protects the division by len below; a line with no length, or with NaN in its ends, draws
    // nothing.
    if (!(len > 1e-4f)) return;
    // The direction turned by 90 degrees and scaled to half the width. From (0,0) to (10,0) with
    // width 2 this is (0,1), so the quad spans y from -1 to 1.
    Vec2 side = Vec2{-along.y, along.x} * (0.5f * width_px / len);
    draw_quad({{a - side, b - side, b + side, a + side}}, color);
}

}  // namespace eng::gfx
