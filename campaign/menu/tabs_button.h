#pragma once
// A tab of a strip of tab buttons: the selected tab shows a white text on "#764FFD", every other
// tab of the strip a gray text on "#181037".
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class TabsButton : public eng::Component {
public:
    int tab_button_number = 0;  // position of the selected tab in the strip
    // The strip's tabs, each with a TabsButton, an image and a child text.
    std::vector<eng::Ref<eng::GameObject>> tab_buttons;
    bool isSelected = false;
    eng::Color selected_color;
    eng::Color deselected_color;

    static constexpr const char* kSelectedColor = "#764FFD";
    static constexpr const char* kDeselectedColor = "#181037";
    static constexpr eng::Color kSelectedText = eng::Color::white();
    static constexpr eng::Color kDeselectedText{0.5f, 0.5f, 0.5f, 1};

    void start() override;
    void SelectButton();
};
