#pragma once
// A briefing typed letter by letter in game time. Which sentence is typed is chosen by the
// level-select screens: the first while the nation's first level has not been won, the second
// afterwards (the index keeps its value across scenes).
//
// Scene wiring: sentences (at least two wherever the index can be 1), displayText, typingSpeed.
// The label keeps whatever text the scene gave it in front of the sentence.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/static_reset.h"

class MissionTextDisplayer : public eng::Component {
public:
    static inline int index = 0;
    static inline eng::StaticReset launch_values{index};

    std::vector<std::string> sentences;
    eng::Ref<eng::Text> displayText;
    float typingSpeed = 0;  // game seconds after each character

    void start() override;
    // Appends one character at a time to the label, waiting typingSpeed after each.
    eng::Routine Type();

private:
    std::string typed_;  // the label's text plus the next character, reused
};
