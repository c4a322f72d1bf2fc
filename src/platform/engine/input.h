#pragma once
// Input: keys, axes, mouse, touch, game controllers and the accelerometer.

#include "platform/engine/input/input.h"
