// The flat road-surface strip: its extent, cells and facing, and bad sizes.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/engine/physics/flat_strip.h"

namespace {

TEST(FlatStrip, CoversItsRectangleFacingUp) {
    const auto strip = engine::makeFlatStrip(8.0f, 30.0f, 3);
    ASSERT_EQ(strip->vertices.size(), 8u);
    ASSERT_EQ(strip->triangleCount(), 6u);
    float area = 0.0f;
    for (std::size_t t = 0; t < strip->indices.size(); t += 3) {
        const engine::Vec3 a = strip->vertices.at(strip->indices[t]);
        const engine::Vec3 b = strip->vertices.at(strip->indices[t + 1]);
        const engine::Vec3 c = strip->vertices.at(strip->indices[t + 2]);
        // Up by the cross product of the first two edges, as the other surfaces are.
        const engine::Vec3 normal = glm::cross(b - a, c - a);
        EXPECT_GT(normal.y, 0.0f) << "triangle " << t / 3;
        area += 0.5f * glm::length(normal);
    }
    EXPECT_FLOAT_EQ(area, 8.0f * 30.0f);
    for (const engine::Vec3& v : strip->vertices) {
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(std::abs(v.x), 4.0f);
        EXPECT_LE(std::abs(v.z), 15.0f);
    }
    // Cell edges every 10 m from one end to the other.
    EXPECT_FLOAT_EQ(strip->vertices.front().z, -15.0f);
    EXPECT_FLOAT_EQ(strip->vertices[2].z, -5.0f);
    EXPECT_FLOAT_EQ(strip->vertices.back().z, 15.0f);
}

TEST(FlatStrip, BadSizesAreErrors) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float width, length;
        int cells;
    } cases[] = {{0.0f, 10.0f, 1}, {10.0f, -1.0f, 1}, {nan, 10.0f, 1}, {10.0f, 10.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_THROW(engine::makeFlatStrip(c.width, c.length, c.cells), std::invalid_argument)
            << c.width << " x " << c.length << ", " << c.cells << " cells";
    }
}

}  // namespace
