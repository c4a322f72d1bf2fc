#pragma once
// The image-effects platform: screen effects on a camera (the post-effect
// base with its device and shader checks, materials of full-screen passes,
// the graphics they draw with) and the camera's bloom.

#include "platform/image_effects/bloom.h"
#include "platform/image_effects/effect_material.h"
#include "platform/image_effects/effects_device.h"
#include "platform/image_effects/image_graphics.h"
#include "platform/image_effects/post_effects_base.h"
