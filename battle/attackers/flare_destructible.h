#pragma once
// Marks what puts a flare out: a flare that touches an object carrying this removes itself.
#include "engine/core/component.h"

class FlareDestructible : public eng::Component {};
