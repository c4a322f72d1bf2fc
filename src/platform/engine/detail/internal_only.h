#pragma once
// Included first by every header in a detail/ folder: those are internal to
// the platform layer, whose CMake targets define CORVANE_PLATFORM_INTERNALS
// privately. Game code reaches the engine through the platform headers.

#ifndef CORVANE_PLATFORM_INTERNALS
#error "an internal platform header: include the platform headers (platform/*.h) instead"
#endif
