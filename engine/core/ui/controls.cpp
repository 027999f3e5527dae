/*
 * Turns pointer presses, drags and typed keys into state changes on buttons, toggles, popups, a
 * text field and a scroll view, and reports them through events. Each control updates its own
 * state and look first and calls its listeners last, because a listener may destroy or switch off
 * the control. A press is remembered on pointer down and judged on pointer up, so a cancel in
 * between drops it. Text fields share one focus slot in UiRegistry, which keeps at most one of
 * them editing. The scroll view measures its content against its view before it moves or clamps
 * it.
 */
#include "engine/core/ui/controls.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/ui/canvas.h"
#include "engine/core/ui/ui_registry.h"
#include "engine/core/world.h"

namespace eng {

// ---------------------------------------------------------------- Button

void Button::ui_enabled() {
    if (!target_image) target_image = game_object().get_component<Image>();
}

void Button::ui_prepare() {
    Image* img = target_image.get();
    if (!img) return;
    // Disabled wins over pressed: a button switched off while held shows the disabled tint at
    // once, and the release then fails the interactable check in click().
    img->set_tint(!interactable ? disabled_color : pressed_ ? pressed_color : normal_color);
}

void Button::ui_pointer_up(Canvas& canvas, Vec2 px, bool over) {
    // Cleared before click(), since no member may be touched once listeners have run.
    pressed_ = false;
    if (over) click();
}

bool Button::click() {
    if (!interactable || !is_live() || game_object().destroy_requested()) return false;
    if (World::has_current())
        World::current().input().set_last_clicked_control(Ref<GameObject>(game_object()));
    // A listener may destroy the button or load a scene: stop once the button is gone.
    Ref<Object> self(this);
    clicked();
    // Still true: clicked() has taken effect, for instance a toggle has flipped and told its own
    // listeners. Only on_click is skipped.
    if (!self || !is_live()) return true;
    on_click.invoke_while_alive(self);
    return true;
}

// ---------------------------------------------------------------- Toggle

void Toggle::set_is_on_without_notify(bool on) {
    is_on_ = on;
    show_look();
}

void Toggle::set_is_on(bool on) {
    if (on == is_on_) return;
    set_is_on_without_notify(on);
    on_value_changed.invoke_while_alive(Ref<Object>(this), on);
}

void Toggle::clicked() { set_is_on(!is_on_); }

void Toggle::ui_enabled() {
    // The base first falls back to the Image on this object; that stays the tint target when the
    // shown look has no Image.
    Button::ui_enabled();
    show_look();
}

void Toggle::show_look() {
    GameObject* on = on_look.get();
    GameObject* off = off_look.get();
    if (on && on->active_self() != is_on_) on->set_active(is_on_);
    // The off look must be active exactly when is_on_ is false, so equal values mean it is wrong.
    // With is_on_ true and the look active, it is switched off.
    if (off && off->active_self() == is_on_) off->set_active(!is_on_);
    GameObject* shown = is_on_ ? on : off;
    if (Image* img = shown ? shown->get_component<Image>() : nullptr) {
        // The look that goes away keeps no pressed tint.
        if (Image* old = target_image.get(); old && old != img) old->set_tint(Color::white());
        // Button::ui_prepare() tints whatever target_image names, so the pressed tint follows the
        // look now shown.
        target_image = Ref<Image>(img);
    }
}

// ---------------------------------------------------------------- Popup

bool Popup::is_open() const { return game_object().active_self(); }

void Popup::open() {
    if (is_open()) return;
    game_object().set_active(true);
    on_open.invoke_while_alive(Ref<Object>(this));
}

void Popup::close() {
    if (!is_open()) return;
    // Hidden before the listeners run, so is_open() is already false for them and a nested close()
    // returns at once.
    game_object().set_active(false);
    on_close.invoke_while_alive(Ref<Object>(this));
}

// With no panel, or with the panel hidden, every point counts as outside.
bool Popup::outside_panel(Vec2 px) const {
    const UiRect* p = panel.get();
    return !p || !p->game_object().active_in_hierarchy() || !p->contains_screen_point(px);
}

void Popup::ui_pointer_down(Canvas& canvas, Vec2 px) { backdrop_pressed_ = outside_panel(px); }

void Popup::ui_pointer_up(Canvas& canvas, Vec2 px, bool over) {
    // Both ends of the tap must lie outside: a press on the panel that slides off before the
    // release does not close the popup.
    bool backdrop_tap = backdrop_pressed_ && over && outside_panel(px);
    backdrop_pressed_ = false;
    if (backdrop_tap && close_on_backdrop) close();
}

// ---------------------------------------------------------------- InputField

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For C3 A9, one accented
// letter, only C3 counts, giving 1.
int count_chars(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Appends whole UTF-8 characters while the limit allows; control characters (a pasted line
// break, a tab) are dropped, the field holds one line. True when anything was added.
bool append_limited(std::string& out, std::string_view in, int limit) {
    int n = limit > 0 ? count_chars(out) : 0;
    bool added = false;
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        // The lead byte's high bits give the character's length: 0xE2 >> 4 is 0xE, so 3 bytes.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        if (len == 0) {  // a stray continuation or invalid byte
            ++i;
            continue;
        }
        // A character cut off at the end of the input is dropped whole.
        if (i + len > in.size()) break;
        // Tested before the limit, so dropped characters use up none of it. With "ab" in the
        // field, a limit of 3 and "c", line break, "d" coming in, the result is "abc".
        if (c < 0x20 || c == 0x7F) {
            i += len;
            continue;
        }
        if (limit > 0 && n >= limit) break;
        out.append(in.substr(i, len));
        ++n;
        added = true;
        i += len;
    }
    return added;
}

// Removes one whole character: continuation bytes go first, then the lead byte. For E2 82 AC that
// is AC, 82, then E2. An empty string stays empty.
void pop_char(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::set_text(std::string_view t) {
    text_.clear();
    append_limited(text_, t, character_limit);
    refresh();
}

InputField* InputField::focused_field() { return UiRegistry::get().focused.get(); }

void InputField::focus() {
    if (focused_ || !interactable || !is_live()) return;
    UiRegistry& reg = UiRegistry::get();
    if (InputField* other = reg.focused.get(); other && other != this) {
        Ref<Object> self(this);
        // Ending the other edit runs its listeners, which may destroy or switch off this field,
        // hence the second check before taking the focus.
        other->end_edit();
        if (!self || !is_live()) return;
    }
    focused_ = true;
    reg.focused = Ref<InputField>(this);
    refresh();
}

void InputField::end_edit() {
    if (!focused_) return;
    // Cleared before the listeners run, so a nested end_edit() does nothing, and refresh() draws
    // the text without its caret.
    focused_ = false;
    UiRegistry& reg = UiRegistry::get();
    if (reg.focused.get() == this) reg.focused.reset();
    refresh();
    on_end_edit.invoke_while_alive(Ref<Object>(this), text_);
}

void InputField::ui_enabled() {
    // A clone of the focused field is not the one being edited.
    if (focused_ && UiRegistry::get().focused.get() != this) focused_ = false;
    refresh();
}

void InputField::ui_disabled() {
    // Leaves editing quietly: no listeners run while objects are being switched off.
    if (!focused_) return;
    focused_ = false;
    UiRegistry& reg = UiRegistry::get();
    if (reg.focused.get() == this) reg.focused.reset();
}

void InputField::ui_pointer_up(Canvas& canvas, Vec2 px, bool over) {
    if (over) focus();
}

void InputField::update() {
    if (!focused_ || !World::has_current()) return;
    const Input& in = World::current().input();
    bool changed = false, enter = false;
    // Typed text goes in before the keys are handled: with "ab" in the field, a typed "c" and one
    // Backspace in the same frame leave "ab", and this still counts as a change.
    if (!in.text_this_frame().empty())
        changed = append_limited(text_, in.text_this_frame(), character_limit);
    for (Input::Key k : in.keys_this_frame()) {
        if (k == Input::Key::Backspace) {
            if (!text_.empty()) {
                pop_char(text_);
                changed = true;
            }
        } else if (k == Input::Key::Enter) {
            enter = true;
            // Keys after Enter in the same frame are ignored.
            break;
        }
    }
    if (changed) {
        // One notification covers the whole frame's typing, and it comes before on_end_edit when
        // Enter was pressed too.
        refresh();
        Ref<Object> self(this);
        on_value_changed.invoke_while_alive(self, text_);
        if (!self) return;
    }
    if (enter) end_edit();
}

void InputField::refresh() {
    if (Text* t = text_component.get()) {
        t->rich = false;  // typed names are never markup
        if (focused_) {
            // The caret is added to a separate string, so it never gets into text_ or the
            // character count.
            shown_.assign(text_);
            shown_ += '|';
            t->set_text(shown_);
        } else {
            t->set_text(text_);
        }
    }
    if (Text* p = placeholder.get()) {
        bool show = text_.empty() && !focused_;
        if (p->enabled() != show) p->set_enabled(show);
    }
}

// ---------------------------------------------------------------- ScrollRect

bool ScrollRect::travel(Travel& t) const {
    const UiRect* c = content.get();
    if (!c) return false;
    const Canvas* canvas = nullptr;
    Rect view = ui_detail::rect_of(game_object(), &canvas);
    Rect r = c->rect_in_canvas();
    // Left edges are compared for x, top edges (y + h) for y. A view 300 wide at x 0 with content
    // 500 wide at x -50 gives offset.x -50 and lo.x -200. Content smaller than the view gets a
    // zero range, which pins it to the left or top edge.
    t.offset = {r.x - view.x, (r.y + r.h) - (view.y + view.h)};
    t.lo = {std::min(0.0f, view.w - r.w), 0};
    t.hi = {0, std::max(0.0f, r.h - view.h)};
    return true;
}

float ScrollRect::horizontal_normalized_position() const {
    Travel t;
    // Without content or room to move the position is 0, which also avoids dividing by zero.
    // Otherwise offset -50 over lo -200 gives 0.25.
    if (!travel(t) || t.lo.x >= 0) return 0;
    return clamp01(t.offset.x / t.lo.x);
}

void ScrollRect::set_horizontal_normalized_position(float v) {
    Travel t;
    if (!travel(t)) return;
    // Adds the difference between the wanted and the current offset, as anchored_position need not
    // equal the offset from the view's edge. From -50 with lo -200, v = 0.5 adds -50. The
    // horizontal flag is not consulted.
    content->anchored_position.x += t.lo.x * clamp01(v) - t.offset.x;
}

float ScrollRect::vertical_normalized_position() const {
    Travel t;
    if (!travel(t) || t.hi.y <= 0) return 0;
    return clamp01(t.offset.y / t.hi.y);
}

void ScrollRect::set_vertical_normalized_position(float v) {
    Travel t;
    if (!travel(t)) return;
    content->anchored_position.y += t.hi.y * clamp01(v) - t.offset.y;
}

void ScrollRect::clamp_content() {
    Travel t;
    if (!travel(t)) return;
    UiRect* c = content.get();
    // Adds only the overshoot: an offset of 30 with hi 0 adds -30, and one inside the range adds
    // 0.
    if (horizontal) c->anchored_position.x += clampf(t.offset.x, t.lo.x, t.hi.x) - t.offset.x;
    if (vertical) c->anchored_position.y += clampf(t.offset.y, t.lo.y, t.hi.y) - t.offset.y;
}

void ScrollRect::follow(const Canvas& canvas, Vec2 px) {
    UiRect* c = content.get();
    if (!c) return;
    // Screen y grows downwards, canvas y upwards: a finger moving down pulls the content down.
    float s = canvas.scale();
    // Computed from the drag's start rather than step by step, so clamping adds no drift. Pixels
    // become canvas units: at scale 2, 40 px moves the content 20 units.
    if (horizontal) c->anchored_position.x = start_pos_.x + (px.x - start_px_.x) / s;
    if (vertical) c->anchored_position.y = start_pos_.y - (px.y - start_px_.y) / s;
    clamp_content();
}

void ScrollRect::ui_begin_drag(Canvas& canvas, Vec2 press_px, Vec2 px) {
    dragging_ = true;
    // Measured from the press, so the content stays under the finger once the drag starts.
    start_px_ = press_px;
    last_px_ = px;
    start_pos_ = content ? content->anchored_position : Vec2{};
    follow(canvas, px);
    on_begin_drag.invoke_while_alive(Ref<Object>(this), px);
}

void ScrollRect::ui_drag(Canvas& canvas, Vec2 px) {
    // A finger at rest sends no on_drag, and a drag ended by a cancel or by disabling ignores
    // further moves.
    if (!dragging_ || px == last_px_) return;
    last_px_ = px;
    follow(canvas, px);
    on_drag.invoke_while_alive(Ref<Object>(this), px);
}

void ScrollRect::ui_end_drag(Canvas& canvas, Vec2 px) {
    if (!dragging_) return;
    dragging_ = false;
    // The release may come at a point no drag event reported; the content catches up before
    // on_end_drag.
    if (px != last_px_) follow(canvas, px);
    on_end_drag.invoke_while_alive(Ref<Object>(this), px);
}

}  // namespace eng
