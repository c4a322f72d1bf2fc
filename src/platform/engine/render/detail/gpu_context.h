#pragma once
// Internal to the renderer: the life of the GL context. GPU copies of assets
// remember the context they were made in and free their GL names only while
// that context is still the current one (a destroyed context took them along).

#include "platform/engine/detail/internal_only.h"

#include <cstdint>

namespace engine::detail {

// Non-zero while a context is attached; each new context gets a new number.
std::uint64_t gpuContextGeneration();
void gpuContextStarted();
void gpuContextEnded();

}  // namespace engine::detail
