#pragma once
// UI: canvases, rectangles, text, images, buttons, toggles, sliders, 3-D text
// labels, and the UI subsystem that draws them and feeds them the pointer.

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/pointer_event.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_builders.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/ui/world_text.h"
