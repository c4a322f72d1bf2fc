#pragma once
// The GPU copy of a CPU-side asset (mesh, texture). Assets keep their data on
// the CPU and are uploaded lazily by the renderer the first time they are
// drawn, and again when their version grows. Copying an asset never shares
// its GPU copy: the copy starts without one.

#include <cstdint>
#include <memory>

namespace engine::detail {

struct GpuSlot {
    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) {
        handle.reset();
        uploadedVersion = 0;
        return *this;
    }

    // Opaque backend object; its deleter frees the GL names if the context
    // that made them is still alive.
    std::shared_ptr<void> handle;
    std::uint64_t uploadedVersion = 0;
};

}  // namespace engine::detail
