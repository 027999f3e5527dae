#include "engine/core/ui/canvas.h"

#include <algorithm>

#include "engine/core/draw_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/ui_rect.h"
#include "engine/core/ui/ui_registry.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// The part two rectangles share; empty (zero size) when they do not meet.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}
}  // namespace

// Press state, world and registration start at their defaults in the copy. If registered_ were
// copied, the clone would never add itself to the registry when enabled.
Canvas::Canvas(const Canvas& o) : Renderer2D(o), reference_resolution(o.reference_resolution) {}

// The registry lists canvases by raw pointer, so one that is still registered must leave before
// its memory goes. on_disable() clears registered_, which avoids a second removal.
Canvas::~Canvas() {
    if (registered_) UiRegistry::get().remove_canvas(*this, world_);
}

// A canvas that was never enabled has no world of its own; with no current world either, the
// reference resolution stands in, which makes the scale 1.
Vec2 Canvas::screen() const {
    if (world_) return world_->screen_size();
    return World::has_current() ? World::current().screen_size() : reference_resolution;
}

// Flips y as well as scaling. With a 720 high reference on a 1080 high screen the scale is 1.5, so
// pixel (300, 180) becomes (200, 600).
Vec2 Canvas::screen_to_canvas(Vec2 px) const {
    Vec2 sc = screen();
    float s = scale_for(sc);
    return {px.x / s, (sc.y - px.y) / s};
}

void Canvas::on_enable() {
    Renderer2D::on_enable();
    world_ = &World::current();
    if (!registered_) {
        UiRegistry::get().add_canvas(*this);
        registered_ = true;
    }
    // The callback captures the world and not this canvas, so it stays usable after this canvas is
    // destroyed and still covers the other canvases.
    World* w = world_;
    world_->input().set_hit_test([w](Vec2 px) { return Canvas::any_hit(*w, px); });
    built_version_ = 0;
}

void Canvas::on_disable() {
    // Comes first so that a control holding a press is told it was cancelled, instead of waiting
    // for a release this canvas will not deliver.
    cancel_press();
    if (registered_) {
        UiRegistry::get().remove_canvas(*this, world_);
        registered_ = false;
    }
    Renderer2D::on_disable();
}

// ---------------------------------------------------------------- the draw list

void Canvas::ensure_nodes() {
    UiRegistry& reg = UiRegistry::get();
    if (world_) reg.scan_moves(*world_);
    if (built_version_ == reg.version) {
        // Objects without UI parts of their own (groups) never report a move or a destruction.
        for (const Node& n : nodes_) {
            // The handle is tested before n.obj is touched, because the raw pointer dangles once
            // the object is destroyed.
            if (!n.ref || n.obj->transform().parent() != n.parent_tf) {
                // Raises the shared version, so other canvases rebuild too: an object that left
                // this canvas may now sit below one of them.
                ++reg.version;
                break;
            }
        }
    }
    if (built_version_ != reg.version) rebuild();
}

void Canvas::rebuild() {
    nodes_.clear();
    parts_.clear();
    prepare_.clear();
    arrange_.clear();
    Transform& t = transform();
    int n = t.child_count();
    for (int i = 0; i < n; ++i) visit(t.child(i)->game_object(), -1, -1);
    built_version_ = UiRegistry::get().version;
    laid_frame_ = UINT64_MAX;
}

bool Canvas::visit(GameObject& obj, int parent, int clip) {
    if (!obj.active_in_hierarchy() || obj.destroy_requested()) return false;
    const auto& comps = obj.components();
    for (const auto& c : comps)
        if (dynamic_cast<const Canvas*>(c.get())) return false;  // a nested canvas draws itself
    int idx = int(nodes_.size());
    nodes_.push_back(Node{&obj, Ref<GameObject>(obj), obj.transform().parent(), nullptr, parent,
                          clip, uint32_t(parts_.size()), 0, {}, {}});
    bool scrolls = false;
    for (const auto& c : comps) {
        if (!c->is_live()) continue;
        auto* part = dynamic_cast<UiComponent*>(c.get());
        if (!part) continue;
        if (UiRect* r = part->ui_rect()) {
            if (!nodes_[size_t(idx)].rect) nodes_[size_t(idx)].rect = r;
            continue;
        }
        parts_.push_back(part);
        if (part->ui_wants_prepare()) prepare_.push_back(part);
        if (part->ui_arranges()) arrange_.push_back(part);
        scrolls |= part->ui_takes_drag();
    }
    Node& self = nodes_[size_t(idx)];
    self.count = uint32_t(parts_.size()) - self.first;
    bool keep = self.count > 0 || self.rect;
    int child_clip = scrolls ? idx : clip;
    Transform& t = obj.transform();
    int n = t.child_count();
    for (int i = 0; i < n; ++i) keep |= visit(t.child(i)->game_object(), idx, child_clip);
    // Plain objects with nothing of the UI below them stay out: nothing would tell the canvas
    // when they are destroyed.
    if (!keep) nodes_.pop_back();
    return keep;
}

void Canvas::ensure_layout() {
    Vec2 sc = screen();
    uint64_t frame = world_ ? world_->frame() : 0;
    // Several hit tests in one frame share a layout. A rectangle changed after it is picked up by
    // the next draw or the next frame.
    if (laid_frame_ != frame || !(laid_screen_ == sc)) layout(sc);
}

void Canvas::layout(Vec2 screen_px) {
    for (size_t i = arrange_.size(); i-- > 0;) arrange_[i]->ui_arrange();
    float s = scale_for(screen_px);
    Rect root{0, 0, screen_px.x / s, screen_px.y / s};
    for (Node& n : nodes_) {
        const Rect& pr = n.parent < 0 ? root : nodes_[size_t(n.parent)].r;
        n.r = n.rect ? n.rect->layout_in(pr) : pr;
        if (n.clip >= 0) {
            const Node& v = nodes_[size_t(n.clip)];  // laid out already: it comes first
            n.view = v.clip >= 0 ? intersect(v.r, v.view) : v.r;
        }
    }
    laid_scale_ = s;
    laid_screen_ = screen_px;
    laid_frame_ = world_ ? world_->frame() : 0;
}

Rect Canvas::node_screen_rect(const Node& n) const {
    return ui_detail::to_screen(n.r, laid_scale_, laid_screen_.y);
}

void Canvas::draw(DrawContext& ctx) {
    ensure_nodes();
    layout(ctx.screen);
    for (UiComponent* p : prepare_) p->ui_prepare();
    // Inside a scroll view only what lies in its view shows: items scrolled out entirely are
    // skipped, items partly out are cut at its edges.
    int clip = -1;
    for (const Node& n : nodes_) {
        if (n.count == 0 || n.obj->destroy_requested()) continue;
        if (n.clip >= 0 && !n.view.overlaps(n.r)) continue;
        if (n.clip != clip) {
            clip = n.clip;
            Rect view = ui_detail::to_screen(n.view, laid_scale_, laid_screen_.y);
            set_clip(ctx, clip >= 0 ? &view : nullptr);
        }
        Rect sr = node_screen_rect(n);
        for (uint32_t k = 0; k < n.count; ++k) parts_[n.first + k]->ui_draw(ctx, sr, laid_scale_);
    }
    if (clip >= 0) set_clip(ctx, nullptr);
}

// ---------------------------------------------------------------- hit testing

int Canvas::hit_node(Vec2 px) {
    ensure_nodes();
    ensure_layout();
    Vec2 c{px.x / laid_scale_, (laid_screen_.y - px.y) / laid_scale_};
    for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[size_t(i)];
        if (n.count == 0 || !n.r.contains(c)) continue;
        if (n.clip >= 0 && !n.view.contains(c)) continue;
        if (n.obj->destroy_requested()) continue;
        for (uint32_t k = 0; k < n.count; ++k)
            if (parts_[n.first + k]->ui_raycast()) return i;
    }
    return -1;
}

GameObject* Canvas::raycast(Vec2 px) {
    int i = hit_node(px);
    return i >= 0 ? nodes_[size_t(i)].obj : nullptr;
}

// Walks from the node towards the canvas and takes the nearest part of each kind. For a button
// inside a scroll view, the button gets the press and the view the drag. The index must come from
// the current node list.
void Canvas::targets_at(int node, Ref<UiComponent>& press, Ref<UiComponent>& drag) const {
    press.reset();
    drag.reset();
    for (int i = node; i >= 0; i = nodes_[size_t(i)].parent) {
        const Node& n = nodes_[size_t(i)];
        for (uint32_t k = 0; k < n.count; ++k) {
            UiComponent* p = parts_[n.first + k];
            if (!press && p->ui_takes_press()) press = Ref<UiComponent>(p);
            if (!drag && p->ui_takes_drag()) drag = Ref<UiComponent>(p);
        }
    }
}

bool Canvas::draws_above(const Canvas& a, const Canvas& b) {
    if (a.sorting_layer != b.sorting_layer) return a.sorting_layer > b.sorting_layer;
    if (a.sorting_order != b.sorting_order) return a.sorting_order > b.sorting_order;
    // On equal layer and order the canvas created later lies on top, which keeps the stacking
    // definite.
    return a.game_object().creation_id() > b.game_object().creation_id();
}

Canvas* Canvas::top_canvas_at(World& world, Vec2 px) {
    Canvas* best = nullptr;
    const auto& list = UiRegistry::get().canvases;
    for (size_t i = 0; i < list.size(); ++i) {
        Canvas* c = list[i];
        // Canvases below the best hit so far are skipped before the costlier hit test.
        if (c->world_ != &world || (best && !draws_above(*c, *best))) continue;
        if (c->hit_node(px) >= 0) best = c;
    }
    return best;
}

bool Canvas::any_hit(World& world, Vec2 px) {
    const auto& list = UiRegistry::get().canvases;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->world_ == &world && list[i]->hit_node(px) >= 0) return true;
    return false;
}

// ---------------------------------------------------------------- the pointer

void Canvas::update() {
    if (!world_) return;
    const Input& in = world_->input();
    Ref<Canvas> self(this);
    bool release_used = false;
    // A release, or a pointer that is no longer down (its release was lost), ends our press.
    if (tracking_ && (in.released() || !in.held())) {
        // Remembers that this frame's release ended the old press, so it does not also end a new
        // press that starts in the same frame.
        release_used = in.released();
        release(in.position());
        if (!self || !is_live()) return;
    }
    if (in.pressed()) {
        Vec2 p = in.press_position();
        const UiRegistry::Claim& cl = UiRegistry::get().claim;
        // The first canvas to update in the frame claims the press for the whole world; the others
        // find the claim already made and only compare the owner.
        if (cl.world != world_ || cl.frame != world_->frame()) {
            claim_press(p);
            if (!self || !is_live()) return;
        }
        if (cl.owner != this) return;
        press(p);
        if (!self || !is_live()) return;
        // A tap that came and went inside this frame is a whole click.
        if (in.released() && !release_used) release(in.position());
    } else if (tracking_) {
        move(in.position());
    }
}

void Canvas::claim_press(Vec2 px) {
    UiRegistry& reg = UiRegistry::get();
    UiRegistry::Claim& cl = reg.claim;
    cl.world = world_;
    cl.frame = world_->frame();
    // Stays null when the press hits no canvas, so that no canvas starts tracking it.
    cl.owner = nullptr;
    cl.press.reset();
    cl.drag.reset();
    if (Canvas* top = top_canvas_at(*world_, px)) {
        cl.owner = top;
        int i = top->hit_node(px);
        if (i >= 0) top->targets_at(i, cl.press, cl.drag);
    }
    // A press anywhere but on the field being edited ends the edit.
    InputField* f = reg.focused.get();
    if (f && static_cast<const void*>(cl.press.get()) != static_cast<const void*>(f))
        f->end_edit();
}

void Canvas::press(Vec2 px) {
    const UiRegistry::Claim& cl = UiRegistry::get().claim;
    tracking_ = true;
    dragging_ = false;
    press_px_ = px;
    // Copied because the claim is shared and is overwritten by the next press.
    press_target_ = cl.press;
    drag_target_ = cl.drag;
    UiComponent* t = press_target_.get();
    if (t && t->is_live()) t->ui_pointer_down(*this, px);
}

void Canvas::move(Vec2 px) {
    UiComponent* d = drag_target_.get();
    if (!d || !d->is_live()) return;
    if (dragging_) {
        d->ui_drag(*this, px);
        return;
    }
    // Measured in screen pixels, not canvas units. A move of exactly 10 is still a press.
    if (Vec2::distance(px, press_px_) <= kDragThreshold) return;
    // Far enough to be a drag: the control under the press loses it, so it won't click.
    dragging_ = true;
    if (UiComponent* t = press_target_.get(); t && t->is_live()) t->ui_pointer_cancel();
    press_target_.reset();
    d->ui_begin_drag(*this, press_px_, px);
}

void Canvas::release(Vec2 px) {
    Ref<Canvas> self(this);
    Ref<UiComponent> pressed = press_target_, dragged = drag_target_;
    // The state is cleared before any control is called, so a listener that disables this canvas
    // finds no press left to cancel.
    press_target_.reset();
    drag_target_.reset();
    bool was_drag = dragging_;
    tracking_ = dragging_ = false;
    UiComponent* d = dragged.get();
    // A swipe that only moved in its last frame is still a drag, not a click.
    if (!was_drag && d && d->is_live() && Vec2::distance(px, press_px_) > kDragThreshold) {
        if (UiComponent* t = pressed.get(); t && t->is_live()) t->ui_pointer_cancel();
        pressed.reset();
        d->ui_begin_drag(*this, press_px_, px);
        if (!self) return;
        was_drag = true;
    }
    if (was_drag) {
        if ((d = dragged.get()) && d->is_live()) d->ui_end_drag(*this, px);
        return;
    }
    UiComponent* t = pressed.get();
    if (!t || !t->is_live()) return;
    // The release counts as over the control only if this canvas is still top-most there and the
    // walk up from the hit object reaches the same control. Letting go over a child of a button
    // therefore still clicks it.
    bool over = false;
    if (top_canvas_at(*world_, px) == this) {
        int i = hit_node(px);
        Ref<UiComponent> under, unused;
        if (i >= 0) targets_at(i, under, unused);
        over = under.get() == t;
    }
    t->ui_pointer_up(*this, px, over);
}

// Both targets hear of the cancel, but neither gets a pointer-up or an end of drag, so nothing is
// clicked.
void Canvas::cancel_press() {
    if (UiComponent* t = press_target_.get(); t && t->is_live()) t->ui_pointer_cancel();
    if (UiComponent* d = drag_target_.get(); d && d->is_live()) d->ui_pointer_cancel();
    press_target_.reset();
    drag_target_.reset();
    tracking_ = dragging_ = false;
}

}  // namespace eng
