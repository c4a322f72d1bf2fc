#pragma once
// The engine platform: everything game code may use of the engine.

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/headless_runner.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/value.h"
