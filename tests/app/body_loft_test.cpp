// The lofted bodies the cars are built from: faces wound to face out (the
// renderer culls back faces), bands that split a loft without gaps or
// overlaps, and sections out of order refused.

#include <gtest/gtest.h>

#include <stdexcept>

#include <glm/geometric.hpp>

#include "content/body_loft.h"

namespace {

using content::LoftBand;
using content::Section;

std::vector<Section> sections() {
    // A bonnet falling to a nose, a flat middle, a tapered tail.
    std::vector<Section> s(3);
    s[0] = {.z = 2.0f,
            .bottom = 0.35f,
            .shoulder = 0.6f,
            .top = 0.7f,
            .halfWidth = 0.8f,
            .topHalfWidth = 0.7f,
            .bevel = 0.08f,
            .crown = 0.03f};
    s[1] = {.z = 0.0f,
            .bottom = 0.3f,
            .shoulder = 0.83f,
            .top = 0.9f,
            .halfWidth = 0.9f,
            .topHalfWidth = 0.82f,
            .bevel = 0.08f,
            .crown = 0.03f};
    s[2] = {.z = -2.0f,
            .bottom = 0.35f,
            .shoulder = 0.78f,
            .top = 0.85f,
            .halfWidth = 0.82f,
            .topHalfWidth = 0.74f,
            .bevel = 0.08f,
            .crown = 0.03f};
    return s;
}

TEST(BodyLoft, EveryFaceIsWoundToFaceOutOfTheBody) {
    const auto mesh = content::loftMesh(sections(), [](int, LoftBand) { return true; });
    ASSERT_GT(mesh->triangleCount(), 0u);
    const auto& p = mesh->positions();
    const auto& n = mesh->normals();
    const auto& i = mesh->indices();
    for (std::size_t t = 0; t < i.size(); t += 3) {
        const glm::vec3 a = p[i[t]], b = p[i[t + 1]], c = p[i[t + 2]];
        const glm::vec3 wound = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(wound, n[i[t]]), 0.0f) << "triangle " << t / 3;
        // Out from the body's middle line.
        const glm::vec3 middle = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n[i[t]], middle - glm::vec3(0.0f, 0.6f, middle.z * 0.5f)), 0.0f)
            << "triangle " << t / 3;
    }
}

TEST(BodyLoft, BandsSplitTheLoftWithoutGapsOrOverlaps) {
    const auto all = content::loftMesh(sections(), [](int, LoftBand) { return true; });
    const auto tops = [](int segment, LoftBand band) {
        return band == LoftBand::Top && segment == 1;
    };
    const auto roof = content::loftMesh(sections(), tops);
    const auto rest =
        content::loftMesh(sections(), [&](int i, LoftBand band) { return !tops(i, band); });
    EXPECT_GT(roof->triangleCount(), 0u);
    EXPECT_EQ(roof->triangleCount() + rest->triangleCount(), all->triangleCount());
    // The picked top lies behind the middle section, over it.
    EXPECT_LE(roof->bounds().max().z, 0.0f + 1e-5f);
    EXPECT_GE(roof->bounds().min().y, 0.78f - 1e-5f);
}

TEST(BodyLoft, SectionsOutOfOrderOrTooFewAreRefused) {
    std::vector<Section> backwards = sections();
    std::swap(backwards[0], backwards[2]);
    const auto everything = [](int, LoftBand) { return true; };
    EXPECT_THROW(content::loftMesh(backwards, everything), std::invalid_argument);
    EXPECT_THROW(content::loftMesh({sections()[0]}, everything), std::invalid_argument);
}

}  // namespace
