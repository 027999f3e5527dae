#pragma once
// More pieces of the menus' one look, built from the kit's own: a button with an icon before its
// label, a short notice on a card, and a modal card with a heading, a text and one button.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ui/ui.h"
#include "scenes/kit/menu_kit.h"

namespace scenes::menu {

// A secondary (accent) button with the icon at its left and the label in the rest.
eng::GameObject& icon_label_button(eng::GameObject& parent, std::string name, const char* art,
                                   const eng::ui::Loc& label, const eng::ui::Place& p,
                                   float font_size = kBodySize);

// A card that shows one body text in its middle (no heading).
eng::GameObject& notice_card(eng::GameObject& parent, std::string name, const eng::ui::Place& p,
                             const eng::ui::Loc& text);

// A closed popup over its parent: an opaque card of this size in the middle (nothing beneath shows
// through its text) with the heading, the body
// text (left-aligned, top-down) and a primary button at the bottom. The button only clicks: the
// caller decides what it does (and closes the popup).
struct CardPopup {
    eng::GameObject* popup = nullptr;  // open and close with its Popup, or set it active
    eng::GameObject* button = nullptr;
};
CardPopup card_popup(eng::GameObject& parent, std::string name, eng::Vec2 size,
                     const eng::ui::Loc& heading, const eng::ui::Loc& text,
                     const eng::ui::Loc& button_label);

}  // namespace scenes::menu
