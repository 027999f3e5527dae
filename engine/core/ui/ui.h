#pragma once
// The UI layer: canvases, layout rectangles and groups, images, labels, buttons, text fields,
// scroll views.
#include "engine/core/ui/canvas.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/layout.h"
#include "engine/core/ui/ui_build.h"
#include "engine/core/ui/ui_event.h"
#include "engine/core/ui/ui_rect.h"
