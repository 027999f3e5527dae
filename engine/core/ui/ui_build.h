#pragma once
// Short helpers for building UI in scene code:
//   GameObject& canvas = ui::make_canvas(world, "Menu");
//   ui::make_panel(canvas, "Back", ui::fill(), {0, 0, 0, 0.6f});
//   GameObject& play =
//       ui::make_button(canvas, "Play", "PLAY", ui::at(ui::kBottom, {0, 80}, {320, 96}));
//   play.get_component<Button>()->on_click.add_listener([] { ... });
// Positions and sizes are in reference pixels (see Canvas), y up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/localization.h"
#include "engine/core/ui/canvas.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/layout.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/ui/ui_rect.h"

namespace eng {
class World;
}

namespace eng::ui {

// Where an element sits in its parent (the fields of its UiRect).
struct Place {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};  // size_delta: the size itself when the anchors meet
};

inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};
inline constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

// Anchored at one point of the parent, offset by position. The pivot is the same point of the
// element unless given: at(kTopLeft, {20, -20}, size) keeps the element 20 in from that corner.
inline Place at(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, anchor, position, size};
}
inline Place at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    return {anchor, anchor, pivot, position, size};
}
// Stretched over the parent, with margins.
inline Place fill(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f},
            {-(left + right), -(bottom + top)}};
}
// Anchors spanning part of the parent; size_delta is added to the span.
inline Place span(Vec2 anchor_min, Vec2 anchor_max, Vec2 position = {}, Vec2 size_delta = {},
                  Vec2 pivot = {0.5f, 0.5f}) {
    return {anchor_min, anchor_max, pivot, position, size_delta};
}

// A text of the localisation tables (shown through a LocalizedText): table, entry, arguments.
struct Loc {
    std::string_view table, entry;
    std::vector<LocArg> args = {};
};

// Sets the object's UiRect (adding one when missing).
UiRect& place(GameObject& obj, const Place& p);

GameObject& make_canvas(World& world, std::string name, int sorting_order = 0,
                        Vec2 reference_resolution = {1280, 720});
// An empty element to group others under.
GameObject& make_group(GameObject& parent, std::string name, const Place& p);
// Without a sprite: a solid rectangle of the colour.
GameObject& make_image(GameObject& parent, std::string name, const Place& p,
                       std::string sprite = {}, Color color = Color::white());
GameObject& make_panel(GameObject& parent, std::string name, const Place& p, Color color);
GameObject& make_text(GameObject& parent, std::string name, const Place& p, std::string_view text,
                      float font_size = 24, Color color = Color::white(),
                      HAlign h_align = HAlign::Center, VAlign v_align = VAlign::Middle);
GameObject& make_text(GameObject& parent, std::string name, const Place& p, const Loc& text,
                      float font_size = 24, Color color = Color::white(),
                      HAlign h_align = HAlign::Center, VAlign v_align = VAlign::Middle);
// Image + Button, with the label as a child Text named "Label". Without a sprite the button is a
// dark solid rectangle.
GameObject& make_button(GameObject& parent, std::string name, std::string_view label,
                        const Place& p, std::string sprite = {}, float font_size = 28);
GameObject& make_button(GameObject& parent, std::string name, const Loc& label, const Place& p,
                        std::string sprite = {}, float font_size = 28);
// A Toggle, switched on, over two looks of its size: children "On" and "Off", each an image with
// its label as a child "Label". Without sprites the looks are solid: the accent colour while on,
// the deep night blue while off.
GameObject& make_toggle(GameObject& parent, std::string name, const Place& p,
                        std::string_view on_label, std::string_view off_label,
                        std::string on_sprite = {}, std::string off_sprite = {},
                        float font_size = 28);
// A closed Popup: a backdrop of the dim colour over its parent, with a child "Panel" (the sprite
// stretched over the panel's place, a solid dark card without one). Open it with its open().
GameObject& make_popup(GameObject& parent, std::string name, const Place& panel,
                       Color dim = {0, 0, 0, 0.6f}, std::string panel_sprite = "ui/panel");
// Image + InputField, with children "Text" and "Placeholder".
GameObject& make_input_field(GameObject& parent, std::string name, const Place& p,
                             std::string_view placeholder, float font_size = 28,
                             int character_limit = 0);
// A transparent view (it takes drags in its empty parts too) with ScrollRect and a child
// "Content", as tall as the view and content_width wide, starting at the view's left edge.
GameObject& make_scroll_rect(GameObject& parent, std::string name, const Place& p,
                             float content_width);
// The same scrolling up and down: "Content" is as wide as the view and content_height tall,
// starting at the view's top edge. A list gives its content a column that fits its rows:
//   GameObject& view = ui::make_vertical_scroll_rect(panel, "Ranking", place, 0);
//   LayoutGroup& rows = view.transform().find("Content")->game_object()
//                           .add_component<LayoutGroup>();
//   rows.kind = LayoutGroup::Kind::Column; rows.fit = true; rows.stretch_cross = true;
GameObject& make_vertical_scroll_rect(GameObject& parent, std::string name, const Place& p,
                                      float content_height);

// Groups that place their children (LayoutGroup): left to right, top to bottom, or in a grid of
// cells filled row by row from the top-left.
GameObject& make_row(GameObject& parent, std::string name, const Place& p, float spacing = 16,
                     Padding padding = {});
GameObject& make_column(GameObject& parent, std::string name, const Place& p, float spacing = 16,
                        Padding padding = {});
GameObject& make_grid(GameObject& parent, std::string name, const Place& p, Vec2 cell_size,
                      int columns, Vec2 spacing = {16, 16}, Padding padding = {});

// The first label at or below an object (a button's), or null.
Text* label_of(GameObject& obj);

}  // namespace eng::ui
