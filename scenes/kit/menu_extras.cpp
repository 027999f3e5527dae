/*
 * Composes three menu pieces from the kit's cards, buttons and texts, placing their contents by
 * fixed paddings. Each function adds its objects under the given parent and returns what the
 * caller needs to go on with, but attaches no click action of its own.
 */
#include "scenes/kit/menu_extras.h"

#include "scenes/kit/scene_kit.h"

namespace scenes::menu {

using namespace eng;

namespace {
constexpr float kPad = 24;     // a card's padding
constexpr float kIconSize = 40;
constexpr float kIconGap = 8;  // between the icon and its label
constexpr float kHeadingHeight = 44;
}  // namespace

// Builds an ordinary secondary button, then adds the icon and moves the existing label aside. The
// label starts at 16 + 40 + 8 = 64 from the left and ends 16 before the right edge.
GameObject& icon_label_button(GameObject& parent, std::string name, const char* art,
                              const ui::Loc& label, const ui::Place& p, float font_size) {
    GameObject& b = secondary_button(parent, std::move(name), label, p, font_size);
    kit::icon(b, "Icon", ui::at(ui::kLeft, {16, 0}, {kIconSize, kIconSize}), art);
    // The label keeps to the space right of the icon.
    const float left = 16 + kIconSize + kIconGap;
    // If the button has no label, this step is skipped and the icon stands alone.
    if (Text* t = ui::label_of(b)) ui::place(t->game_object(), ui::fill(left, 0, 16, 0));
    return b;
}

GameObject& notice_card(GameObject& parent, std::string name, const ui::Place& p,
                        const ui::Loc& text) {
    GameObject& c = card(parent, std::move(name), p);
    ui::make_text(c, "Text", ui::fill(kPad, kPad, kPad, kPad), text, kBodySize);
    return c;
}

// The size is that of the card, not of the dimmed backdrop. The contents go into the child named
// "Panel", which make_popup must supply, since the lookup is used unchecked.
CardPopup card_popup(GameObject& parent, std::string name, Vec2 size, const ui::Loc& heading,
                     const ui::Loc& text, const ui::Loc& button_label) {
    GameObject& popup = ui::make_popup(parent, std::move(name), ui::at(ui::kCenter, {0, 0}, size),
                                       {0, 0, 0, 0.6f}, "ui/card_solid");
    GameObject& panel = popup.transform().find("Panel")->game_object();
    GameObject& h = ui::make_text(panel, "Heading",
                                  ui::at(ui::kTop, {0, -kPad}, {size.x - 2 * kPad, kHeadingHeight}),
                                  heading, kHeadingSize);
    h.get_component<Text>()->bold = true;
    // Between the heading and the button, with a gap of the padding to each.
    const float top = kPad + kHeadingHeight + kPad;
    // The insets keep the text clear of its neighbours. The top one is 24 + 44 + 24 = 92, so a
    // card 320 high leaves 180 minus the button's height for the text; longer texts need a taller
    // card.
    const float bottom = kPad + kPrimary.y + kPad;
    ui::make_text(panel, "Text", ui::fill(kPad, bottom, kPad, top), text, kBodySize,
                  Color::white(), HAlign::Left, VAlign::Top);
    GameObject& b = primary_button(panel, "DismissButton", button_label,
                                   ui::at(ui::kBottom, {0, kPad}, kPrimary));
    return {&popup, &b};
}

}  // namespace scenes::menu
