#pragma once
// Base of every UI component (layout, images, labels, controls). The canvas above an object draws
// its UI parts and routes the pointer to them; parts only answer through these hooks.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/renderer2d.h"

namespace eng {

class Canvas;
class UiRect;

class UiComponent : public Component {
public:
    UiComponent() = default;
    UiComponent(const UiComponent& o) : Component(o) {}  // a clone registers when it wakes
    ~UiComponent() override;

    // Every enable and disable tells the canvases to rebuild their draw lists.
    void on_enable() final;
    void on_disable() final;

protected:
    friend class Canvas;
    virtual void ui_enabled() {}
    virtual void ui_disabled() {}

    virtual UiRect* ui_rect() { return nullptr; }
    // Draws inside the object's rectangle: screen pixels, (x, y) its top-left corner.
    virtual void ui_draw(DrawContext& ctx, const Rect& screen, float scale) {}
    // Runs before the canvas draws anything (a button tints its image here).
    virtual bool ui_wants_prepare() const { return false; }
    virtual void ui_prepare() {}
    // Runs before the canvas lays out its rectangles, to draw or to hit-test, children before
    // their parents: a layout group places its children here.
    virtual bool ui_arranges() const { return false; }
    virtual void ui_arrange() {}
    // Blocks the pointer over the object's rectangle.
    virtual bool ui_raycast() const { return false; }
    // Receives presses (buttons, text fields) or drags (scroll views) that land on its object or
    // on a child.
    virtual bool ui_takes_press() const { return false; }
    virtual bool ui_takes_drag() const { return false; }
    virtual void ui_pointer_down(Canvas& canvas, Vec2 px) {}
    // over: released over this same control, which makes the press a click.
    virtual void ui_pointer_up(Canvas& canvas, Vec2 px, bool over) {}
    // The press or drag was taken away (a drag began, the canvas went away): no event follows.
    virtual void ui_pointer_cancel() {}
    virtual void ui_begin_drag(Canvas& canvas, Vec2 press_px, Vec2 px) {}
    virtual void ui_drag(Canvas& canvas, Vec2 px) {}
    virtual void ui_end_drag(Canvas& canvas, Vec2 px) {}

private:
    friend struct UiRegistry;
    int watch_ = -1;  // slot in the registry's list of live parts
};

}  // namespace eng
