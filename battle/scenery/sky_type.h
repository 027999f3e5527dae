#pragma once
// Picks one of three sky pictures for its own sprite renderer.
#include <string>
#include <vector>

#include "engine/core/component.h"

class SkyType : public eng::Component {
public:
    std::vector<std::string> skyType;  // sprite names, at least three

    void start() override;
};
