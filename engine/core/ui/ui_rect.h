#pragma once
// The layout of one UI element inside its parent's rectangle (the parent's UiRect, or the whole
// canvas). Canvas units are reference pixels with the origin at the canvas's bottom-left, y up:
// anchors 0..1 pick points of the parent rect, anchored_position offsets the pivot from the
// anchor point (the anchors' span at the pivot's fraction), size_delta is added to the anchors'
// span. Equal anchors (the default) make size_delta the element's size.
#include "engine/base/math.h"
#include "engine/core/ui/ui_component.h"

namespace eng {

class GameObject;

class UiRect : public UiComponent {
public:
    UiRect() = default;
    UiRect(Vec2 anchor_min_, Vec2 anchor_max_, Vec2 pivot_, Vec2 anchored_position_,
           Vec2 size_delta_)
        : anchor_min(anchor_min_),
          anchor_max(anchor_max_),
          pivot(pivot_),
          anchored_position(anchored_position_),
          size_delta(size_delta_) {}

    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{};
    Vec2 size_delta{100, 100};

    void set_anchors(Vec2 min, Vec2 max) {
        anchor_min = min;
        anchor_max = max;
    }
    // The rectangle inside a parent rectangle (canvas units, lower-left corner, y up).
    Rect layout_in(const Rect& parent) const;

    // Through the parent chain, in canvas units (lower-left corner, y up).
    Rect rect_in_canvas() const;
    // In screen pixels: (x, y) is the top-left corner, y down (the pointer's convention).
    Rect screen_rect() const;
    bool contains_screen_point(Vec2 px) const;
    // Size in canvas units; set_size keeps the anchors and changes size_delta to match.
    Vec2 size() const;
    void set_size(Vec2 size);

    // The canvas above this element (null when there is none).
    Canvas* canvas() const;

protected:
    UiRect* ui_rect() override { return this; }
};

namespace ui_detail {
// The rectangle an object's UI children lay out in (canvas units); canvas receives the canvas
// found above it, or null (then a default 1280x720 canvas on the current screen is assumed).
Rect rect_of(const GameObject& obj, const Canvas** canvas);
// Screen pixels of a canvas rectangle (top-left corner, y down).
Rect to_screen(const Rect& r, float scale, float screen_height);
// Outside any canvas: the default 1280x720 reference on the current screen.
Vec2 default_screen();
float default_scale(Vec2 screen);
Rect default_root();
}  // namespace ui_detail

}  // namespace eng
