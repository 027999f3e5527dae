/*
 * Tracks the live UI parts and canvases, and computes where each element lies. Enabling a part
 * lists it, while disabling or destroying it takes it out; these changes and detected parent
 * changes raise a version number that tells when lists built from the registry are stale. Layout
 * is worked out on request by climbing to the nearest Canvas and applying each UiRect on the way
 * back down. It stays in canvas units with y up until to_screen flips it into pixels.
 */
#include "engine/core/ui/ui_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/ui/canvas.h"
#include "engine/core/ui/ui_registry.h"
#include "engine/core/world.h"

namespace eng {

// ---------------------------------------------------------------- registry

UiRegistry& UiRegistry::get() {
    static UiRegistry* r = new UiRegistry;  // never freed: components may outlive statics
    return *r;
}

// A part that already has a slot is left alone, so it is never listed twice. The parent is stored
// for scan_moves to compare against.
void UiRegistry::watch(UiComponent& part) {
    if (part.watch_ >= 0) return;
    part.watch_ = int(watched.size());
    watched.push_back({&part, part.transform().parent()});
    ++version;
}

// Does nothing for a part without a slot, which lets the destructor call it again after
// on_disable.
void UiRegistry::unwatch(UiComponent& part) {
    int i = part.watch_;
    if (i < 0) return;
    part.watch_ = -1;
    // Fills the gap with the last entry instead of shifting the rest: removing slot 1 of 4 moves
    // entry 3 to slot 1 and sets its watch_ to 1. The order of watched therefore means nothing,
    // and slots must not be held across a removal.
    if (size_t(i) + 1 != watched.size()) {
        watched[size_t(i)] = watched.back();
        watched[size_t(i)].part->watch_ = i;
    }
    watched.pop_back();
    ++version;
}

// Finds parts given a new parent by comparing with the stored one. It runs once per world and
// frame, so a change made after the scan is noticed in the next frame. Many moves raise the
// version just once.
void UiRegistry::scan_moves(World& world) {
    if (scanned_world == &world && scanned_frame == world.frame()) return;
    scanned_world = &world;
    scanned_frame = world.frame();
    bool moved = false;
    for (Watch& w : watched) {
        Transform* p = w.part->transform().parent();
        if (p != w.parent) {
            w.parent = p;
            moved = true;
        }
    }
    if (moved) ++version;
}

void UiRegistry::add_canvas(Canvas& c) {
    if (std::find(canvases.begin(), canvases.end(), &c) == canvases.end()) canvases.push_back(&c);
}

void UiRegistry::remove_canvas(Canvas& c, World* world) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &c), canvases.end());
    // When a world's last canvas goes (its teardown), forget what was keyed on that world: a new
    // world may reuse its address and start again at frame 1.
    bool world_has_canvas = false;
    // The leaving canvas is already erased, so only the others count here.
    for (Canvas* other : canvases) world_has_canvas |= other->world_of() == world;
    if (world_has_canvas) return;
    if (claim.world == world) claim = Claim{};
    if (scanned_world == world) scanned_world = nullptr;
}

// ---------------------------------------------------------------- UiComponent

UiComponent::~UiComponent() { UiRegistry::get().unwatch(*this); }

// The part is listed before its ui_enabled hook runs, and on_disable unlists it before
// ui_disabled. Both are final, so subclasses use the hooks and cannot skip the registry.
void UiComponent::on_enable() {
    UiRegistry::get().watch(*this);
    ui_enabled();
}

void UiComponent::on_disable() {
    UiRegistry::get().unwatch(*this);
    ui_disabled();
}

// ---------------------------------------------------------------- layout

namespace ui_detail {

// Outside any canvas: a canvas of the default reference size on the current screen.
Vec2 default_screen() {
    return World::has_current() ? World::current().screen_size() : Vec2{1280, 720};
}
// Only the height sets the scale: 1080 gives 1.5. The fallback of 1 keeps default_root from
// dividing by zero.
float default_scale(Vec2 screen) { return screen.y > 0 ? screen.y / 720.0f : 1.0f; }
Rect default_root() {
    Vec2 screen = default_screen();
    float s = default_scale(screen);
    return {0, 0, screen.x / s, screen.y / s};
}

// A Canvas on the object ends the climb, even if the object also has a UiRect. An object with
// neither passes its parent's rectangle through unchanged. Every path sets *canvas, so callers
// need not clear it.
Rect rect_of(const GameObject& obj, const Canvas** canvas) {
    if (const Canvas* c = obj.get_component<Canvas>()) {
        *canvas = c;
        return c->rect();
    }
    const Transform* p = obj.transform().parent();
    Rect pr;
    if (p) {
        pr = rect_of(p->game_object(), canvas);
    } else {
        *canvas = nullptr;
        pr = default_root();
    }
    if (const UiRect* r = obj.get_component<UiRect>()) return r->layout_in(pr);
    return pr;
}

// The top edge, r.y + r.h, becomes the new y. At scale 1.5 on a screen 1080 high, {100, 50, 200,
// 40} becomes {150, 945, 300, 60}.
Rect to_screen(const Rect& r, float scale, float screen_height) {
    return {r.x * scale, screen_height - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

}  // namespace ui_detail

// For a parent 400 wide with margins of 10 left and 30 right, fill gives position -10 and
// size_delta -40. The width is 360, the pivot lands at 200 - 10 = 190, and the left edge at 190 -
// 180 = 10.
Rect UiRect::layout_in(const Rect& parent) const {
    Vec2 lo{parent.x + parent.w * anchor_min.x, parent.y + parent.h * anchor_min.y};
    Vec2 hi{parent.x + parent.w * anchor_max.x, parent.y + parent.h * anchor_max.y};
    Vec2 size{hi.x - lo.x + size_delta.x, hi.y - lo.y + size_delta.y};
    Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + anchored_position.x,
            lo.y + (hi.y - lo.y) * pivot.y + anchored_position.y};
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

namespace {
// Starts at the parent because layout_in applies the element's own UiRect; starting at the element
// would apply it twice.
Rect parent_rect(const UiRect& r, const Canvas** canvas) {
    const Transform* p = r.transform().parent();
    if (p) return ui_detail::rect_of(p->game_object(), canvas);
    *canvas = nullptr;
    return ui_detail::default_root();
}
}  // namespace

Rect UiRect::rect_in_canvas() const {
    const Canvas* c = nullptr;
    return layout_in(parent_rect(*this, &c));
}

Rect UiRect::screen_rect() const {
    const Canvas* c = nullptr;
    Rect r = layout_in(parent_rect(*this, &c));
    // The same screen size feeds both the scale and the flip, so the two agree. Without a canvas,
    // the defaults match those default_root used for the layout.
    Vec2 screen = c ? c->screen() : ui_detail::default_screen();
    float scale = c ? c->scale_for(screen) : ui_detail::default_scale(screen);
    return ui_detail::to_screen(r, scale, screen.y);
}

bool UiRect::contains_screen_point(Vec2 px) const { return screen_rect().contains(px); }

// Anchors that meet span nothing, so the answer needs no climb through the parents.
Vec2 UiRect::size() const {
    if (anchor_min == anchor_max) return size_delta;
    Rect r = rect_in_canvas();
    return {r.w, r.h};
}

void UiRect::set_size(Vec2 s) {
    if (anchor_min == anchor_max) {
        size_delta = s;
        return;
    }
    const Canvas* c = nullptr;
    Rect pr = parent_rect(*this, &c);
    // Reverses the size step of layout_in: a width of 300 in a parent 400 wide with anchors 0 and
    // 1 stores -100. This fits the parent's present size; if the parent later grows to 500, the
    // element becomes 400 wide.
    size_delta = {s.x - pr.w * (anchor_max.x - anchor_min.x),
                  s.y - pr.h * (anchor_max.y - anchor_min.y)};
}

Canvas* UiRect::canvas() const { return game_object().get_component_in_parent<Canvas>(); }

}  // namespace eng
