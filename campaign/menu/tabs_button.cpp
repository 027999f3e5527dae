/*
 * Recolours a strip of tabs when one is chosen: SelectButton paints its own object as selected,
 * then walks tab_buttons to find its position and paint the others. start must run first, as it
 * parses the two image colours.
 */
#include "campaign/menu/tabs_button.h"

#include "engine/core/ui/graphics.h"

namespace {
void paint(eng::GameObject& tab, eng::Color text, eng::Color image) {
    if (auto* label = tab.get_component_in_children<eng::Text>(true)) label->color = text;
    if (auto* picture = tab.get_component<eng::Image>()) picture->color = image;
}
}  // namespace

void TabsButton::start() {
    eng::Color::parse_hex(kSelectedColor, selected_color);
    eng::Color::parse_hex(kDeselectedColor, deselected_color);
}

void TabsButton::SelectButton() {
    isSelected = true;
    paint(game_object(), kSelectedText, selected_color);
    for (std::size_t i = 0; i < tab_buttons.size(); ++i) {
        eng::GameObject* tab = tab_buttons[i].get();
        // An empty entry is skipped but keeps its position.
        if (!tab) continue;
        TabsButton* other = tab->get_component<TabsButton>();
        if (other == this) {
            tab_button_number = int(i);
            isSelected = false;
            continue;
        }
        if (other) other->isSelected = false;
        paint(*tab, kDeselectedText, deselected_color);
    }
}
