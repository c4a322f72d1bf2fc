/*
 * Numbers the GPU contexts, so that owners of GL objects can tell whether theirs is still
 * attached. 0 means none is, and a number is not used again for a later context.
 */
#include "platform/engine/render/detail/gpu_context.h"

namespace engine::detail {
namespace {

std::uint64_t lastGeneration = 0;
std::uint64_t currentGeneration = 0;

}  // namespace

std::uint64_t gpuContextGeneration() {
    return currentGeneration;
}

void gpuContextStarted() {
    currentGeneration = ++lastGeneration;
}

void gpuContextEnded() {
    currentGeneration = 0;
}

}  // namespace engine::detail
