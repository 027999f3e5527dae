#pragma once
// The UI layer: canvases, layout rectangles and groups, images, labels (also bound to the
// localisation tables), buttons, toggles, popups, text fields, scroll views.
#include "engine/core/ui/canvas.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/ui/layout.h"
#include "engine/core/ui/localized_text.h"
#include "engine/core/ui/ui_build.h"
#include "engine/core/ui/ui_event.h"
#include "engine/core/ui/ui_rect.h"
