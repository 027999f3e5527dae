#pragma once
// The controls the player touches: buttons, a one-line text field, a scroll view.
#include <string>
#include <string_view>

#include "engine/core/ui/graphics.h"
#include "engine/core/ui/ui_event.h"
#include "engine/core/ui/ui_rect.h"

namespace eng {

// A click is a press that starts over the button and a release over the same button (a tap
// inside one frame counts). Needs a raycast target on its object or a child (its Image) to be hit.
class Button : public UiComponent {
public:
    bool interactable = true;
    // Tints of the target image by state.
    Color normal_color = Color::white();
    Color pressed_color{0.78f, 0.78f, 0.78f, 1};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    // The image tinted; when unset, the Image on the button's object.
    Ref<Image> target_image;

    UiEvent<> on_click;

    // Clicks from code (and tests): records the button as the last clicked control, then calls
    // the listeners. Does nothing when not interactable or not live; true when it clicked.
    bool click();
    bool is_pressed() const { return pressed_; }

protected:
    // A click's own effect, before the listeners hear of it (a toggle flips here).
    virtual void clicked() {}
    void ui_enabled() override;
    void ui_disabled() override { pressed_ = false; }
    bool ui_wants_prepare() const override { return true; }
    void ui_prepare() override;
    bool ui_takes_press() const override { return true; }
    void ui_pointer_down(Canvas& canvas, Vec2 px) override { pressed_ = interactable; }
    void ui_pointer_up(Canvas& canvas, Vec2 px, bool over) override;
    void ui_pointer_cancel() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

// A switch with two states (sound on or off). A click flips it; each state shows its own look
// (an object shown while on, another while off) and the pressed tint goes to the shown look's
// image. Listeners hear the new state, then on_click runs as for any button.
class Toggle : public Button {
public:
    Ref<GameObject> on_look, off_look;

    UiEvent<bool> on_value_changed;

    bool is_on() const { return is_on_; }
    // Shows the state's look; the listeners hear only an actual change.
    void set_is_on(bool on);
    // From code, when a screen shows a stored state: no listeners.
    void set_is_on_without_notify(bool on);

protected:
    void clicked() override;
    void ui_enabled() override;

private:
    void show_look();
    bool is_on_ = true;
};

// A modal panel. Its object is a backdrop over the whole canvas (a dimmed Image) that takes every
// press the panel's own controls do not, so nothing beneath can be pressed while it is open and a
// tap on it never reaches the battle. Build it last in its canvas, or on a canvas of its own above
// the screen, so it draws over what it blocks. Opening and closing show and hide its object.
class Popup : public UiComponent {
public:
    // The panel on the backdrop; a tap outside it is a tap on the backdrop.
    Ref<UiRect> panel;
    // A tap on the backdrop (pressed and released outside the panel) closes the popup.
    bool close_on_backdrop = false;

    UiEvent<> on_open, on_close;

    bool is_open() const;
    // Each tells its listeners only of an actual change.
    void open();
    void close();

protected:
    bool ui_takes_press() const override { return true; }
    void ui_pointer_down(Canvas& canvas, Vec2 px) override;
    void ui_pointer_up(Canvas& canvas, Vec2 px, bool over) override;
    void ui_pointer_cancel() override { backdrop_pressed_ = false; }
    void ui_disabled() override { backdrop_pressed_ = false; }

private:
    bool outside_panel(Vec2 px) const;
    bool backdrop_pressed_ = false;
};

// A line the player types into (a player name). A click focuses it; typed text and Backspace
// arrive through the input; Enter, or a press anywhere else, ends the edit. Its text is shown
// without markup.
class InputField : public UiComponent {
public:
    bool interactable = true;
    int character_limit = 0;  // characters (not bytes); 0: no limit
    Ref<Text> text_component;  // shows the text (set to rich = false)
    Ref<Text> placeholder;     // shown while the text is empty and the field not focused

    UiEvent<const std::string&> on_value_changed;  // typing changed the text
    UiEvent<const std::string&> on_end_edit;

    const std::string& text() const { return text_; }
    // From code: cut to the character limit; no listeners are called.
    void set_text(std::string_view text);

    bool is_focused() const { return focused_; }
    void focus();
    // Leaves editing and calls on_end_edit (nothing when not focused).
    void end_edit();
    // The focused field of the running game, if any.
    static InputField* focused_field();

    void update() override;  // typing, while focused

protected:
    void ui_enabled() override;
    void ui_disabled() override;
    bool ui_takes_press() const override { return true; }
    void ui_pointer_up(Canvas& canvas, Vec2 px, bool over) override;

private:
    void refresh();
    std::string text_;
    std::string shown_;  // text plus caret, reused
    bool focused_ = false;
};

// A scroll view: dragging moves the content (a child UiRect) along the axes it scrolls on, kept
// within the view (sideways by default; a list scrolls up and down). Only what lies inside the
// view is drawn and can be hit. A drag that starts on a button inside takes the press away from
// it, so no click.
class ScrollRect : public UiComponent {
public:
    Ref<UiRect> content;
    bool horizontal = true;
    bool vertical = false;

    // Pointer position in screen pixels.
    UiEvent<Vec2> on_begin_drag, on_drag, on_end_drag;

    // 0: the content's left edge at the view's left edge; 1: right edges together.
    float horizontal_normalized_position() const;
    void set_horizontal_normalized_position(float t);
    // 0: the content's top edge at the view's top edge (a list's start); 1: bottom edges together.
    float vertical_normalized_position() const;
    void set_vertical_normalized_position(float t);
    bool is_dragging() const { return dragging_; }

protected:
    bool ui_takes_drag() const override { return true; }
    void ui_enabled() override { dragging_ = false; }  // a clone of a dragged view is not
    void ui_disabled() override { dragging_ = false; }
    void ui_pointer_cancel() override { dragging_ = false; }
    void ui_begin_drag(Canvas& canvas, Vec2 press_px, Vec2 px) override;
    void ui_drag(Canvas& canvas, Vec2 px) override;
    void ui_end_drag(Canvas& canvas, Vec2 px) override;

private:
    // How far the content has moved from its start on each axis and how far it may go: x from
    // the left edges (0 down to lo.x <= 0, content moved left), y from the top edges (0 up to
    // hi.y >= 0, content moved up). Canvas units.
    struct Travel {
        Vec2 offset, lo, hi;
    };
    bool travel(Travel& t) const;
    void clamp_content();
    void follow(const Canvas& canvas, Vec2 px);
    Vec2 start_pos_{};
    Vec2 start_px_{}, last_px_{};
    bool dragging_ = false;
};

}  // namespace eng
