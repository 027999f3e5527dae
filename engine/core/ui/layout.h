#pragma once
// Places the active children of an element in a row, a column or a grid. Values are reference
// pixels of the canvas; the menus keep sizes, gaps and padding on the 8 px grid (kGrid), so the
// placed children land on it too. The canvas has the children placed again whenever it lays out
// (to draw, or to hit-test the pointer), so children added, removed or switched on and off fall
// into place; arrange() places them at once (scene code that reads positions before a frame).
#include <cstdint>

#include "engine/base/math.h"
#include "engine/core/ui/ui_component.h"

namespace eng {

namespace ui {
inline constexpr float kGrid = 8;
}  // namespace ui

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static constexpr Padding all(float p) { return {p, p, p, p}; }
};

class LayoutGroup : public UiComponent {
public:
    enum class Kind : uint8_t { Row, Column, Grid };

    Kind kind = Kind::Row;
    Padding padding{};
    // Gap between neighbours: x between columns (a row's children), y between rows.
    Vec2 spacing{16, 16};
    // Where the block of children sits inside the padding when it is smaller, as anchors are
    // given: (0, 1) top-left, (0.5, 0.5) centred. In a row the y part also aligns each child
    // against the others, in a column the x part.
    Vec2 alignment{0, 1};
    // Grid: every child takes the cell's size; columns 0 fits as many as the width holds.
    Vec2 cell_size{72, 72};
    int columns = 0;
    // Row and column: children take the padded height (row) or width (column).
    bool stretch_cross = false;
    // The element grows or shrinks along its main axis (a grid: its height) to wrap its children
    // and padding: a scroll view's content that holds a list.
    bool fit = false;

    void arrange();
    // Children plus padding, as arrange() last placed them.
    Vec2 content_size() const { return content_; }

protected:
    void ui_enabled() override { arrange(); }
    bool ui_arranges() const override { return true; }
    void ui_arrange() override { arrange(); }

private:
    Vec2 content_{};
};

}  // namespace eng
