/*
 * Lays out the active children of an element in two passes: the first measures them as a block,
 * the second pins each one at its place. Between the passes the block is aligned in the padded
 * space and, with fit set, the element itself is resized to wrap it. Both passes use the same
 * child filter, so the measured count and extent match what is placed.
 */
#include "engine/core/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/ui/ui_rect.h"

namespace eng {

namespace {

// Each child is pinned by its top-left corner to the group's top-left corner; `down` is measured
// downwards from the group's top edge.
void put(UiRect& r, float x, float down, Vec2 size) {
    r.anchor_min = r.anchor_max = {0, 1};
    r.pivot = {0, 1};
    // Canvas y grows upwards, so a distance down from the top edge is negative.
    r.anchored_position = {x, -down};
    r.size_delta = size;
}

// Children that are inactive, being destroyed or without a UiRect take up no slot. The child count
// is read once, so f must not add or remove children.
template <class F>
void for_each_child(GameObject& obj, F f) {
    Transform& t = obj.transform();
    int n = t.child_count();
    for (int i = 0; i < n; ++i) {
        GameObject& c = t.child(i)->game_object();
        if (!c.active_self() || c.destroy_requested()) continue;
        if (UiRect* r = c.get_component<UiRect>()) f(*r);
    }
}

}  // namespace

void LayoutGroup::arrange() {
    GameObject& obj = game_object();
    UiRect* self = obj.get_component<UiRect>();
    const Canvas* canvas = nullptr;
    Rect own = ui_detail::rect_of(obj, &canvas);  // without a UiRect: its parent's rectangle
    Vec2 size{own.w, own.h};
    const Padding& pad = padding;
    Vec2 avail{size.x - pad.left - pad.right, size.y - pad.top - pad.bottom};

    // The block of children: its extent, then where it starts.
    int count = 0;
    float main = 0, cross = 0;
    const bool row = kind == Kind::Row;
    for_each_child(obj, [&](UiRect& r) {
        Vec2 s = r.size();
        main += row ? s.x : s.y;
        cross = std::max(cross, row ? s.y : s.x);
        ++count;
    });

    if (kind == Kind::Grid) {
        int cols = columns;
        if (cols <= 0) {
            float step = cell_size.x + spacing.x;
            // n columns need only n - 1 gaps, so one gap is added to the width first: 336 wide
            // with 72 cells and 16 gaps gives 352 / 88 = 4.
            cols = step > 0 ? int(std::floor((avail.x + spacing.x) / step)) : 1;
        }
        // At least one column, even when a cell is wider than the space; the divisions below rely
        // on it.
        cols = std::max(cols, 1);
        int used_cols = std::min(count, cols);
        // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
        int rows = count > 0 ? (count + cols - 1) / cols : 0;
        Vec2 block{used_cols > 0 ? used_cols * cell_size.x + (used_cols - 1) * spacing.x : 0,
                   rows > 0 ? rows * cell_size.y + (rows - 1) * spacing.y : 0};
        content_ = {block.x + pad.left + pad.right, block.y + pad.top + pad.bottom};
        if (fit && self) {
            // The width stays, since the column count may come from it. The free height becomes
            // the block's, leaving nothing for vertical alignment to share out.
            self->set_size({size.x, content_.y});
            avail.y = block.y;
        }
        float x0 = pad.left + (avail.x - block.x) * alignment.x;
        // Alignment y is 1 at the top while d0 runs downwards, hence 1 - y: with 100 spare and y
        // 0.25, the block starts 75 below the padding.
        float d0 = pad.top + (avail.y - block.y) * (1 - alignment.y);
        int i = 0;
        for_each_child(obj, [&](UiRect& r) {
            int col = i % cols, line = i / cols;
            put(r, x0 + float(col) * (cell_size.x + spacing.x),
                d0 + float(line) * (cell_size.y + spacing.y), cell_size);
            ++i;
        });
        return;
    }

    float gap = row ? spacing.x : spacing.y;
    // Three children of 100 with a gap of 16 take 332.
    if (count > 1) main += gap * float(count - 1);
    float avail_main = row ? avail.x : avail.y;
    float avail_cross = row ? avail.y : avail.x;
    if (stretch_cross) cross = avail_cross;
    content_ = row ? Vec2{main + pad.left + pad.right, cross + pad.top + pad.bottom}
                   : Vec2{cross + pad.left + pad.right, main + pad.top + pad.bottom};
    if (fit && self) {
        self->set_size(row ? Vec2{content_.x, size.y} : Vec2{size.x, content_.y});
        avail_main = main;
    }
    // Along the main axis a row runs left to right, a column top to bottom.
    float at = row ? pad.left + (avail_main - main) * alignment.x
                   : pad.top + (avail_main - main) * (1 - alignment.y);
    for_each_child(obj, [&](UiRect& r) {
        Vec2 s = r.size();
        if (row) {
            // Stretching changes only the cross size, so the main extent measured above still
            // holds.
            if (stretch_cross) s.y = avail_cross;
            put(r, at, pad.top + (avail_cross - s.y) * (1 - alignment.y), s);
            at += s.x + gap;
        } else {
            if (stretch_cross) s.x = avail_cross;
            put(r, pad.left + (avail_cross - s.x) * alignment.x, at, s);
            at += s.y + gap;
        }
    });
}

}  // namespace eng
