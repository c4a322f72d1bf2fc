#pragma once
// Keyframed motion of UI elements.

#include "platform/engine/animation/animator.h"
