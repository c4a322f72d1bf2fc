/*
 * Gathers per-instance data on the CPU and feeds it to instanced draws through one GL buffer.
 * Records go in with add, upload sends them all, and pointAt then aims a mesh's instance
 * attributes at a run of them. Records added after upload are not in the buffer until the next
 * one.
 */
#include "platform/engine/render/detail/instance_stream.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace engine::detail {

InstanceStream::InstanceStream() {
    glGenBuffers(1, &buffer_);
}

InstanceStream::~InstanceStream() {
    glDeleteBuffers(1, &buffer_);
}

// Returns the record's index, which pointAt accepts as `first`. Instances drawn together must be
// added one after another.
int InstanceStream::add(const Mat4& model, const Vec4& lightmapScaleOffset) {
    Record r;
    std::memcpy(r.model, glm::value_ptr(model), sizeof r.model);
    // Normals need the inverse transpose (right under non-uniform scale).
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(r.normal, glm::value_ptr(normal), sizeof r.normal);
    std::memcpy(r.lightmap, glm::value_ptr(lightmapScaleOffset), sizeof r.lightmap);
    records_.push_back(r);
    return static_cast<int>(records_.size()) - 1;
}

void InstanceStream::upload() {
    const std::size_t bytes = records_.size() * sizeof(Record);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Grows at least twofold and does not shrink here: from 1000 bytes, a need of 1200 gives 2000
    // and a need of 5000 gives 5000.
    if (bytes > capacityBytes_)
        capacityBytes_ = std::max(bytes, capacityBytes_ * 2);
    // A fresh store each time: draws of the camera before may still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityBytes_), nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), records_.data());
}

// Makes instance 0 of the next draw read record `first`, by shifting the attribute pointers. The
// mesh's vertex array must be bound, as it is what stores them.
void InstanceStream::pointAt(const GpuMesh& mesh, int first) const {
    struct Input {
        int location;
        int size;
        std::size_t offset;
    };
    // An attribute holds at most four floats, so the matrices go in column by column: four
    // locations for the model, three for the normal matrix.
    static constexpr Input kInputs[] = {
        {kInstanceModelLocation, 4, offsetof(Record, model)},
        {kInstanceModelLocation + 1, 4, offsetof(Record, model) + 4 * sizeof(float)},
        {kInstanceModelLocation + 2, 4, offsetof(Record, model) + 8 * sizeof(float)},
        {kInstanceModelLocation + 3, 4, offsetof(Record, model) + 12 * sizeof(float)},
        {kInstanceNormalLocation, 3, offsetof(Record, normal)},
        {kInstanceNormalLocation + 1, 3, offsetof(Record, normal) + 3 * sizeof(float)},
        {kInstanceNormalLocation + 2, 3, offsetof(Record, normal) + 6 * sizeof(float)},
        {kInstanceLightmapLocation, 4, offsetof(Record, lightmap)},
    };
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Record);
    for (const Input& input : kInputs) {
        const auto location = static_cast<GLuint>(input.location);
        // The vertex array remembers these two settings, so once per mesh is enough. The pointers
        // are set on every call because `first` varies.
        if (!mesh.readsInstances) {
            glEnableVertexAttribArray(location);
            // Moves on once per instance instead of once per vertex.
            glVertexAttribDivisor(location, 1);
        }
        glVertexAttribPointer(location, input.size, GL_FLOAT, GL_FALSE, sizeof(Record),
                              reinterpret_cast<const void*>(base + input.offset));
    }
    mesh.readsInstances = true;
}

}  // namespace engine::detail
