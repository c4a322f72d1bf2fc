#pragma once
// Internal to the renderer: lazy upload of CPU assets to the GPU. Each call
// makes sure the asset's GPU copy exists and matches the asset's version.

#include "platform/engine/render/mesh.h"
#include "platform/engine/render/texture.h"

namespace engine::detail {

struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    // Set once its vertex array also reads the forward pass's instance stream.
    mutable bool readsInstances = false;
};

// Vertex layout: location 0 position, 1 normal, 2 uv, 3 uv2 (10 floats).
const GpuMesh& gpuMesh(const Mesh& mesh);
unsigned gpuTexture(const Texture2D& texture);
unsigned gpuCubemap(const Cubemap& cube);

}  // namespace engine::detail
