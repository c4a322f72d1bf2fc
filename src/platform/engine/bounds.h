#pragma once
// Axis-aligned bounding boxes in world or mesh space.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // Grows to hold the point or the other box.
    void encapsulate(const glm::vec3& point);
    void encapsulate(const Bounds& other);
    bool contains(const glm::vec3& point) const;
    bool intersects(const Bounds& other) const;
    // The box around this box after a transformation (world bounds of a mesh).
    Bounds transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
