#pragma once
// Keeps the battle view 2:1 on any screen up to 2:1 and follows the screen on wider ones.
#include "engine/core/component.h"

class CameraRatio : public eng::Component {
public:
    void start() override;
};
