#pragma once
// Internal to the renderer: a vertex array whose buffer is refilled on every
// draw, for batched quads. A vertex is all floats: a position of 2 or 3, a
// texture coordinate of 2 and a colour of 4, at attribute locations 0, 1, 2.

#include "platform/engine/detail/internal_only.h"

#include <cstddef>

namespace engine::detail {

class StreamVertices {
  public:
    StreamVertices(int positionSize, std::size_t vertexSize);
    ~StreamVertices();
    StreamVertices(const StreamVertices&) = delete;
    StreamVertices& operator=(const StreamVertices&) = delete;

    // Binds the vertex array and its buffer.
    void bind() const;
    // Draws `count` vertices as triangles; the pair must be bound.
    void drawTriangles(const void* vertices, std::size_t count) const;

  private:
    std::size_t vertexSize_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
};

}  // namespace engine::detail
