/*
 * Builds ready-made UI elements out of plain game objects and components, so that scene code can
 * create a button or popup in one call. Elements below a canvas start in child_of, which creates
 * the object under its parent and hands it to place for its UiRect; the make_ functions then add
 * their components on top and return the object. Larger elements are composed from the smaller
 * ones, so a change to make_image or make_text reaches buttons, toggles, popups and fields as
 * well.
 */
#include "engine/core/ui/ui_build.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng::ui {

namespace {
// The object goes into the current world, so the parent has to belong to that world too. Outside a
// scene build, create() wakes the object before its UiRect is added.
GameObject& child_of(GameObject& parent, std::string name, const Place& p) {
    GameObject& obj = World::current().create(std::move(name), &parent.transform());
    place(obj, p);
    return obj;
}
}  // namespace

// Reuses a UiRect that is already there, so an element can be moved by placing it again. All five
// layout fields are overwritten; none keeps its earlier value.
UiRect& place(GameObject& obj, const Place& p) {
    UiRect* r = obj.get_component<UiRect>();
    if (!r) r = &obj.add_component<UiRect>();
    r->anchor_min = p.anchor_min;
    r->anchor_max = p.anchor_max;
    r->pivot = p.pivot;
    r->anchored_position = p.position;
    r->size_delta = p.size;
    return *r;
}

GameObject& make_canvas(World& world, std::string name, int sorting_order,
                        Vec2 reference_resolution) {
    // Created without a parent: a canvas is a root object, and the elements are hung below it
    // afterwards.
    GameObject& obj = world.create(std::move(name));
    Canvas& c = obj.add_component<Canvas>();
    c.reference_resolution = reference_resolution;
    c.sorting_order = sorting_order;
    return obj;
}

GameObject& make_group(GameObject& parent, std::string name, const Place& p) {
    return child_of(parent, std::move(name), p);
}

GameObject& make_image(GameObject& parent, std::string name, const Place& p, std::string sprite,
                       Color color) {
    GameObject& obj = child_of(parent, std::move(name), p);
    obj.add_component<Image>(std::move(sprite), color);
    return obj;
}

GameObject& make_panel(GameObject& parent, std::string name, const Place& p, Color color) {
    return make_image(parent, std::move(name), p, {}, color);
}

GameObject& make_text(GameObject& parent, std::string name, const Place& p, std::string_view text,
                      float font_size, Color color, HAlign h_align, VAlign v_align) {
    GameObject& obj = child_of(parent, std::move(name), p);
    Text& t = obj.add_component<Text>(text, font_size);
    t.color = color;
    t.h_align = h_align;
    t.v_align = v_align;
    return obj;
}

GameObject& make_text(GameObject& parent, std::string name, const Place& p, const Loc& text,
                      float font_size, Color color, HAlign h_align, VAlign v_align) {
    // The label starts empty and bind() then fills it from the tables, so there is one path for
    // the text whether it is shown first or after a language change.
    GameObject& obj = make_text(parent, std::move(name), p, "", font_size, color, h_align, v_align);
    LocalizedText::bind(*obj.get_component<Text>(), text.table, text.entry, text.args);
    return obj;
}

GameObject& make_button(GameObject& parent, std::string name, const Loc& label, const Place& p,
                        std::string sprite, float font_size) {
    // The empty label keeps the other overload from adding a plain "Label" child; the localised
    // one is added below and stays the only one.
    GameObject& obj = make_button(parent, std::move(name), "", p, std::move(sprite), font_size);
    make_text(obj, "Label", fill(), label, font_size);
    return obj;
}

GameObject& make_button(GameObject& parent, std::string name, std::string_view label,
                        const Place& p, std::string sprite, float font_size) {
    // Chosen before the sprite is moved away in the next call, as a moved-from string can no
    // longer tell whether one was given.
    Color back = sprite.empty() ? Color{0.2f, 0.22f, 0.26f, 1} : Color::white();
    GameObject& obj = make_image(parent, std::move(name), p, std::move(sprite), back);
    obj.add_component<Button>();
    if (!label.empty()) make_text(obj, "Label", fill(), label, font_size);
    return obj;
}

GameObject& make_toggle(GameObject& parent, std::string name, const Place& p,
                        std::string_view on_label, std::string_view off_label,
                        std::string on_sprite, std::string off_sprite, float font_size) {
    // The toggle's own image is fully transparent: it is there to catch the pointer, while the two
    // looks above it are what is seen.
    GameObject& obj = make_image(parent, std::move(name), p, {}, Color::clear());
    // Builds one look as a child filling the toggle. The sprite is taken by value, tested for the
    // colour and then moved into the image, in that order.
    auto look = [&](const char* look_name, std::string sprite, Color solid,
                    std::string_view label) -> GameObject& {
        Color c = sprite.empty() ? solid : Color::white();
        GameObject& l = make_image(obj, look_name, fill(), std::move(sprite), c);
        l.get_component<Image>()->raycast_target = false;  // the toggle's own rect takes the press
        if (!label.empty()) make_text(l, "Label", fill(), label, font_size);
        return l;
    };
    // Solid colours for looks without a sprite. #764FFD reads as red 118, green 79, blue 253, and
    // #181037 as 24, 16, 55.
    Color accent, night;
    Color::parse_hex("#764FFD", accent);
    Color::parse_hex("#181037", night);
    GameObject& on = look("On", std::move(on_sprite), accent, on_label);
    GameObject& off = look("Off", std::move(off_sprite), night, off_label);
    // Both looks are attached before the starting state is set, so the toggle has them at hand
    // when it is switched on.
    Toggle& t = obj.add_component<Toggle>();
    t.on_look = Ref<GameObject>(on);
    t.off_look = Ref<GameObject>(off);
    t.set_is_on_without_notify(true);
    return obj;
}

GameObject& make_popup(GameObject& parent, std::string name, const Place& panel, Color dim,
                       std::string panel_sprite) {
    // The backdrop fills the parent and carries the Popup; the panel is its child, so hiding the
    // backdrop hides the whole popup.
    GameObject& backdrop = make_panel(parent, std::move(name), fill(), dim);
    Color card = panel_sprite.empty() ? Color{0.1f, 0.11f, 0.16f, 1} : Color::white();
    GameObject& p = make_image(backdrop, "Panel", panel, std::move(panel_sprite), card);
    Popup& popup = backdrop.add_component<Popup>();
    popup.panel = Ref<UiRect>(p.get_component<UiRect>());
    // Comes last, once the panel and the reference to it are in place. The returned backdrop is
    // inactive, and so is everything a caller adds below it until it is opened.
    backdrop.set_active(false);
    return backdrop;
}

GameObject& make_input_field(GameObject& parent, std::string name, const Place& p,
                             std::string_view placeholder, float font_size,
                             int character_limit) {
    GameObject& obj = make_image(parent, std::move(name), p, {}, Color{0.1f, 0.11f, 0.13f, 1});
    // Text and hint share this place, so the first typed letter appears where the hint began.
    // Margins of 12 left and right give a size_delta of -24: a field 300 wide leaves 276 for the
    // text.
    Place inner = fill(12, 0, 12, 0);
    GameObject& text = make_text(obj, "Text", inner, "", font_size, Color::white(), HAlign::Left);
    GameObject& hint = make_text(obj, "Placeholder", inner, placeholder, font_size,
                                 Color{1, 1, 1, 0.45f}, HAlign::Left);
    InputField& f = obj.add_component<InputField>();
    f.character_limit = character_limit;
    f.text_component = Ref<Text>(text.get_component<Text>());
    f.placeholder = Ref<Text>(hint.get_component<Text>());
    f.set_text("");
    return obj;
}

GameObject& make_scroll_rect(GameObject& parent, std::string name, const Place& p,
                             float content_width) {
    GameObject& view = make_image(parent, std::move(name), p, {}, Color::clear());
    ScrollRect& s = view.add_component<ScrollRect>();
    // Both anchors sit on the left edge, so the width is content_width alone, while the height
    // stretches with the view. In a 600x400 view, a content_width of 2000 makes a 2000x400 content
    // with 1400 left to scroll.
    GameObject& content =
        child_of(view, "Content", span({0, 0}, {0, 1}, {}, {content_width, 0}, {0, 0.5f}));
    s.content = Ref<UiRect>(content.get_component<UiRect>());
    return view;
}

namespace {
// Shared by rows, columns and grids. Only the fields common to all three are set here; make_grid
// adds the cell size and column count.
LayoutGroup& layout_group(GameObject& obj, LayoutGroup::Kind kind, Vec2 spacing,
                          Padding padding) {
    LayoutGroup& g = obj.add_component<LayoutGroup>();
    g.kind = kind;
    g.spacing = spacing;
    g.padding = padding;
    return g;
}
}  // namespace

GameObject& make_row(GameObject& parent, std::string name, const Place& p, float spacing,
                     Padding padding) {
    GameObject& obj = child_of(parent, std::move(name), p);
    // The one spacing value is given for both axes, so the group has the same gap whichever axis
    // it reads.
    layout_group(obj, LayoutGroup::Kind::Row, {spacing, spacing}, padding);
    return obj;
}

GameObject& make_column(GameObject& parent, std::string name, const Place& p, float spacing,
                        Padding padding) {
    GameObject& obj = child_of(parent, std::move(name), p);
    layout_group(obj, LayoutGroup::Kind::Column, {spacing, spacing}, padding);
    return obj;
}

GameObject& make_grid(GameObject& parent, std::string name, const Place& p, Vec2 cell_size,
                      int columns, Vec2 spacing, Padding padding) {
    GameObject& obj = child_of(parent, std::move(name), p);
    LayoutGroup& g = layout_group(obj, LayoutGroup::Kind::Grid, spacing, padding);
    g.cell_size = cell_size;
    g.columns = columns;
    return obj;
}

GameObject& make_vertical_scroll_rect(GameObject& parent, std::string name, const Place& p,
                                      float content_height) {
    GameObject& view = make_image(parent, std::move(name), p, {}, Color::clear());
    ScrollRect& s = view.add_component<ScrollRect>();
    // Both axes are set explicitly, so the view scrolls up and down only.
    s.horizontal = false;
    s.vertical = true;
    // The anchors span the top edge and the pivot lies on it, so the content hangs down from
    // there. In a 600x400 view, a content_height of 1000 makes a 600x1000 content that reaches 600
    // below the view.
    GameObject& content =
        child_of(view, "Content", span({0, 1}, {1, 1}, {}, {0, content_height}, {0.5f, 1}));
    s.content = Ref<UiRect>(content.get_component<UiRect>());
    return view;
}

// Gives null for a button made with an empty label, since make_button then creates no Text;
// callers must check before writing to it.
Text* label_of(GameObject& obj) { return obj.get_component_in_children<Text>(true); }

}  // namespace eng::ui
