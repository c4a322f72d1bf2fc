#pragma once
// Internal to the renderer: the placements of one camera's forward draws, in
// one vertex buffer that a mesh's vertex array reads once per instance. A
// batch of renderers with the same mesh, material and lights is then one
// instanced draw, and a single renderer an instanced draw of one.

#include "platform/engine/detail/internal_only.h"

#include <cstddef>
#include <vector>

#include "platform/engine/render/gpu_resources.h"
#include "platform/engine/transform.h"

namespace engine::detail {

// Vertex inputs of the instance data: the model matrix (four columns), the
// normal matrix (three) and the baked light's scale and offset.
constexpr int kInstanceModelLocation = 4;
constexpr int kInstanceNormalLocation = 8;
constexpr int kInstanceLightmapLocation = 11;

class InstanceStream {
  public:
    InstanceStream();
    ~InstanceStream();
    InstanceStream(const InstanceStream&) = delete;
    InstanceStream& operator=(const InstanceStream&) = delete;

    void clear() { records_.clear(); }
    // Adds one instance; returns its number in the stream.
    int add(const Mat4& model, const Vec4& lightmapScaleOffset);
    // Sends the instances added since clear() to the GPU.
    void upload();
    // Makes the bound vertex array of `mesh` read instances from `first` on.
    void pointAt(const GpuMesh& mesh, int first) const;

  private:
    struct Record {
        float model[16];
        float normal[9];
        float lightmap[4];
    };
    std::vector<Record> records_;
    unsigned buffer_ = 0;
    // The buffer only grows, so that a vertex array pointing into it from an
    // earlier frame still points inside it.
    std::size_t capacityBytes_ = 0;
};

}  // namespace engine::detail
