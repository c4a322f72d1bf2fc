/*
 * Owns a vertex array and buffer for triangles whose vertices are replaced at every draw. The
 * constructor records the layout once: position, then two floats, then four, as attributes 0, 1
 * and 2. Call bind before drawTriangles, which uploads to whatever buffer is bound.
 */
#include "platform/engine/render/detail/stream_vertices.h"

#include <epoxy/gl.h>

namespace engine::detail {

StreamVertices::StreamVertices(int positionSize, std::size_t vertexSize) : vertexSize_(vertexSize) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    bind();
    const auto stride = static_cast<GLsizei>(vertexSize);
    const auto floatOffset = [](int floats) {
        return reinterpret_cast<const void*>(static_cast<std::size_t>(floats) * sizeof(float));
    };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // With a position of 3 floats the later attributes start at bytes 12 and 20, and a tightly
    // packed vertex takes 36.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, floatOffset(positionSize));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, floatOffset(positionSize + 2));
    glBindVertexArray(0);
}

StreamVertices::~StreamVertices() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void StreamVertices::bind() const {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void StreamVertices::drawTriangles(const void* vertices, std::size_t count) const {
    // glBufferData replaces the whole store, so count may differ from draw to draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * vertexSize_), vertices,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

}  // namespace engine::detail
