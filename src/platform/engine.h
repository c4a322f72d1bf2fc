#pragma once
// The engine platform: everything game code may use of the engine.
//
// Errors, one policy for the engine and the game:
// - A programmer error (a broken invariant, a call out of order, an index out
//   of range) is a CORVANE_ASSERT. Checked builds (the dev preset) stop with
//   one line naming the object and the component; release builds skip it.
//   Where the engine has always thrown on a bad argument (std::invalid_argument
//   and the like), it still does.
// - Bad data from files, the preference store or the network is one log line
//   and a defined fallback; the game goes on. The four settings records are
//   the exception: a missing or malformed one is a start-up error (exit code 2).
// - An exception escaping a component's callback (lifecycle, frame, physics
//   step, contact, pointer, message handler, timer or routine) is caught at
//   the callback boundary and logged once, naming the object, the component
//   and the callback; the frame goes on.
// Checked builds also check the object world's invariants after every frame
// (Engine::validate()).

#include "platform/engine/assert.h"
#include "platform/engine/asset_registry.h"
#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/headless_runner.h"
#include "platform/engine/kept_find.h"
#include "platform/engine/links.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/platform_info.h"
#include "platform/engine/prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/value.h"
