/*
 * Builds boxes, bevelled boxes, cylinders and planes as indexed triangle meshes centred on the
 * origin, wound counter-clockwise as seen from their front. The box shapes hand convex polygons to
 * a writer that works out the facing and gives each polygon its own vertices and flat normal. The
 * cylinder and the plane write their arrays directly and get the facing from the order of their
 * indices. Arguments are checked before anything is built, and bad ones throw
 * std::invalid_argument.
 */
#include "platform/engine/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Collects flat-shaded polygons, turning each so that its front faces away
// from the centre of the (convex) shape.
struct FlatMeshWriter {
    glm::vec3 size{1.0f};
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Planar texture coordinates across the face's dominant axis.
    glm::vec2 uvFor(const glm::vec3& p, const glm::vec3& n) const {
        const glm::vec3 a = glm::abs(n);
        // Maps the shape's extent to 0..1 on each axis: on a box 4 wide, x = -1 gives 0.25.
        const glm::vec3 q = p / size + 0.5f;
        // Ties go to x, then y. The flips by the sign of the normal keep a texture on opposite
        // sides from showing mirrored from outside.
        if (a.x >= a.y && a.x >= a.z)
            return {n.x > 0 ? 1.0f - q.z : q.z, q.y};
        if (a.y >= a.z)
            return {q.x, n.y > 0 ? 1.0f - q.z : q.z};
        return {n.z > 0 ? q.x : 1.0f - q.x, q.y};
    }

    void polygon(std::vector<glm::vec3> corners) {
        // Needs at least three corners, in order around a flat convex outline; either direction
        // will do. The length test that follows must come before normalize, which would divide by
        // zero for a collapsed face.
        glm::vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        if (glm::length(n) < 1e-9f)
            return;  // degenerate: a bevel of zero
        glm::vec3 centroid(0.0f);
        for (const auto& c : corners)
            centroid += c;
        centroid /= static_cast<float>(corners.size());
        // The origin lies inside the shape, so the centroid points outwards from it. A normal
        // against it means the corners run the wrong way round, and both are turned together to
        // stay in step.
        if (glm::dot(n, centroid) < 0.0f) {
            std::reverse(corners.begin(), corners.end());
            n = -n;
        }
        n = glm::normalize(n);
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (const auto& c : corners) {
            positions.push_back(c);
            normals.push_back(n);
            uvs.push_back(uvFor(c, n));
        }
        // A fan from the first corner: a quad whose base is 8 becomes 8, 9, 10 and 8, 10, 11.
        for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
            indices.insert(indices.end(), {base, base + i, base + i + 1});
        }
    }

    std::shared_ptr<Mesh> finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        // The arrays are moved out, so a writer makes one mesh and is then spent.
        mesh->setData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
        return mesh;
    }
};

void requirePositive(glm::vec3 size, const char* what) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected too.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        throw std::invalid_argument(std::string(what) + " size must be positive");
    }
}

}  // namespace

std::shared_ptr<Mesh> makeBox(glm::vec3 size) {
    requirePositive(size, "box");
    return makeBevelledBox(size, 0.0f);
}

std::shared_ptr<Mesh> makeBevelledBox(glm::vec3 size, float bevel) {
    requirePositive(size, "bevelled box");
    const glm::vec3 h = size * 0.5f;
    const float smallest = std::min({h.x, h.y, h.z});
    // At half the smallest side the faces would shrink to lines, so that value itself is excluded.
    if (bevel < 0.0f || bevel >= smallest) {
        throw std::invalid_argument("bevel must be in 0..half the smallest side");
    }
    // For corner signs s, the corner's vertex on the face of axis `axis`.
    const auto vertex = [&](glm::vec3 s, int axis) {
        // Pulls the corner in by the bevel on all axes, then puts the face's own axis back out to
        // the surface. With size 2, bevel 0.25 and signs (1, 1, 1), axis 0 gives (1, 0.75, 0.75).
        glm::vec3 p = s * (h - bevel);
        p[axis] = s[axis] * h[axis];
        return p;
    };
    FlatMeshWriter out;
    out.size = size;
    for (int axis = 0; axis < 3; ++axis) {
        const int j = (axis + 1) % 3, k = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> face;
            // The signs walk around the face, so neighbours in the list share an edge; another
            // order would cross the outline.
            for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                glm::vec3 s;
                s[axis] = side;
                s[j] = a;
                s[k] = b;
                face.push_back(vertex(s, axis));
            }
            out.polygon(face);
        }
    }
    if (bevel > 0.0f) {
        // Edges along axis k, between the faces of axes i and j.
        for (int k = 0; k < 3; ++k) {
            // Four sign pairs on each of three axes give the 12 edges. lo and hi are the two ends
            // of one edge.
            const int i = (k + 1) % 3, j = (k + 2) % 3;
            for (float si : {-1.0f, 1.0f}) {
                for (float sj : {-1.0f, 1.0f}) {
                    glm::vec3 lo, hi;
                    lo[i] = hi[i] = si;
                    lo[j] = hi[j] = sj;
                    lo[k] = -1.0f;
                    hi[k] = 1.0f;
                    // Crosses from one face to the other at the low end and returns at the high
                    // end, which keeps the quad's outline from crossing. The direction varies with
                    // the signs, and polygon() evens it out.
                    out.polygon({vertex(lo, i), vertex(lo, j), vertex(hi, j), vertex(hi, i)});
                }
            }
        }
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of the number choose the signs of x, y and z: corner 5 is (+, -, +).
            // With the faces and edges, a bevelled box comes to 44 triangles.
            const glm::vec3 s((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f,
                              (corner & 4) ? 1.f : -1.f);
            out.polygon({vertex(s, 0), vertex(s, 1), vertex(s, 2)});
        }
    }
    return out.finish(bevel > 0.0f ? "BevelledBox" : "Box");
}

std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments) {
    if (!(radius > 0.0f && height > 0.0f)) {
        throw std::invalid_argument("cylinder radius and height must be positive");
    }
    if (segments < 3)
        throw std::invalid_argument("cylinder needs at least 3 segments");
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    const float hy = height * 0.5f;
    // The side: a ring of smooth-shaded quads, seam vertex repeated for the uvs.
    for (int i = 0; i <= segments; ++i) {
        // The last step lands on the first one's position with u = 1 instead of 0. Without it the
        // closing quad would run the texture backwards across its whole width.
        const float a = glm::two_pi<float>() * i / segments;
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        for (float y : {-hy, hy}) {
            positions.push_back(n * radius + glm::vec3(0, y, 0));
            normals.push_back(n);
            uvs.emplace_back(static_cast<float>(i) / segments, y > 0 ? 1.0f : 0.0f);
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        // Vertices alternate bottom and top around the ring, so a column starts at an even index
        // and the next column is two further on.
        const std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        indices.insert(indices.end(), {b0, t0, t1, b0, t1, b1});
    }
    // The caps: fans around a centre vertex.
    for (float side : {-1.0f, 1.0f}) {
        // The caps cannot share the ring's vertices, whose normals point sideways.
        const auto centre = static_cast<std::uint32_t>(positions.size());
        positions.emplace_back(0.0f, side * hy, 0.0f);
        normals.emplace_back(0.0f, side, 0.0f);
        uvs.emplace_back(0.5f, 0.5f);
        for (int i = 0; i < segments; ++i) {
            const float a = glm::two_pi<float>() * i / segments;
            positions.emplace_back(std::cos(a) * radius, side * hy, std::sin(a) * radius);
            normals.emplace_back(0.0f, side, 0.0f);
            uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (int i = 0; i < segments; ++i) {
            // The rim has no repeated vertex, so the modulo closes the fan: with 8 segments, the
            // last triangle returns from the eighth rim vertex to the first.
            const std::uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % segments;
            // Growing angles run from +x towards +z, which is clockwise seen from above, so the
            // top cap swaps its rim vertices to face up.
            if (side > 0)
                indices.insert(indices.end(), {centre, b, a});
            else
                indices.insert(indices.end(), {centre, a, b});
        }
    }
    auto mesh = std::make_shared<Mesh>("Cylinder");
    mesh->setData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> makePlane(glm::vec2 size, glm::ivec2 cells, glm::vec2 uvRepeat) {
    if (!(size.x > 0.0f && size.y > 0.0f))
        throw std::invalid_argument("plane size must be positive");
    if (cells.x < 1 || cells.y < 1)
        throw std::invalid_argument("plane needs at least one cell");
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z <= cells.y; ++z) {
        for (int x = 0; x <= cells.x; ++x) {
            const glm::vec2 t(static_cast<float>(x) / cells.x, static_cast<float>(z) / cells.y);
            positions.emplace_back((t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y);
            normals.emplace_back(0.0f, 1.0f, 0.0f);
            // Repeats above 1 take the coordinates past 1, which tiles only if the texture is set
            // to repeat.
            uvs.push_back(t * uvRepeat);
        }
    }
    // A row has one vertex more than it has cells. With 3 by 2 cells a row is 4, and the cell at x
    // = 1, z = 1 uses a = 5, b = 6, c = 9 and d = 10.
    const auto row = static_cast<std::uint32_t>(cells.x + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells.y); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells.x); ++x) {
            const std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Outward (+y) by the cross product of the first two edges.
            indices.insert(indices.end(), {a, c, d, a, d, b});
        }
    }
    auto mesh = std::make_shared<Mesh>("Plane");
    mesh->setData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
}

}  // namespace engine
