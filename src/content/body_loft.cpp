/*
 * Builds flat-shaded meshes from cross-sections of a body. Each pair of neighbouring sections is
 * joined by polygons, which FlatFaces tidies, turns outward and cuts into triangles, gathering
 * them until mesh() hands them over. The corner order that rightHalf returns is shared by the
 * loft, its end caps and the top height, which pick corners by index, so a change there must be
 * carried through all of them.
 */
#include "content/body_loft.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace content {

// Corners must follow the outline in order, in either direction, and the shape should be convex
// because it is cut as a fan from its first corner.
void FlatFaces::polygon(std::vector<glm::vec3> corners, glm::vec3 outward) {
    const auto same = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; };
    corners.erase(std::unique(corners.begin(), corners.end(), same), corners.end());
    // std::unique compares neighbours only, so a last corner that repeats the first is removed
    // here.
    while (corners.size() > 1 && same(corners.front(), corners.back()))
        corners.pop_back();
    if (corners.size() < 3)
        return;
    glm::vec3 centroid(0.0f);
    for (const auto& c : corners)
        centroid += c / static_cast<float>(corners.size());
    // Newell's normal: right for every simple polygon, flat or a little bent.
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i)
        n += glm::cross(corners[i] - centroid, corners[(i + 1) % corners.size()] - centroid);
    // Corners on one line sum to almost nothing, and normalizing that would give an unusable
    // normal.
    if (glm::length(n) < 1e-8f)
        return;
    // Winding and normal flip together, so the triangles keep facing the way their normal points.
    if (glm::dot(n, outward) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
        n = -n;
    }
    n = glm::normalize(n);
    // Vertices are never shared between polygons, which gives each face its own normal and keeps
    // the edges hard.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (const auto& c : corners) {
        positions_.push_back(c);
        normals_.push_back(n);
        uvs_.emplace_back(c.x, c.z);
    }
    // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

std::shared_ptr<engine::Mesh> FlatFaces::mesh(const char* name) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    // The buffers are moved out, so call this once, after the last polygon.
    mesh->setData(std::move(positions_), std::move(normals_), std::move(uvs_), std::move(indices_));
    return mesh;
}

namespace {

// The outline's right half, from the underside's edge to the top's middle.
std::array<glm::vec3, 5> rightHalf(const Section& s) {
    // Keeps the top's edge from dropping below the shoulder: shoulder 0.9, top 1.0 and crown 0.3
    // give 0.9, not 0.7.
    const float crownFoot = std::max(s.shoulder, s.top - s.crown);
    return {glm::vec3(s.halfWidth - s.bevel, s.bottom, s.z),
            glm::vec3(s.halfWidth, std::min(s.bottom + s.bevel, s.shoulder), s.z),
            glm::vec3(s.halfWidth, s.shoulder, s.z), glm::vec3(s.topHalfWidth, crownFoot, s.z),
            glm::vec3(0.0f, s.top, s.z)};
}

glm::vec3 mirrored(glm::vec3 p) {
    return {-p.x, p.y, p.z};
}

// Entry e names the band of the edge between corners e and e + 1 of rightHalf.
constexpr std::array<LoftBand, 4> kEdgeBands = {LoftBand::Under, LoftBand::Flank, LoftBand::Flank,
                                                LoftBand::Top};

}  // namespace

float topHeightAt(const Section& s, float x) {
    const auto half = rightHalf(s);
    // Past the top's edge the height stays that of the edge, and a zero width gives the middle's
    // height instead of a division by zero.
    const float share =
        s.topHalfWidth > 0.0f ? std::clamp(std::abs(x) / s.topHalfWidth, 0.0f, 1.0f) : 0.0f;
    return half[4].y + (half[3].y - half[4].y) * share;
}

std::shared_ptr<engine::Mesh> stripeMesh(const std::vector<Section>& sections, float x0, float x1,
                                         float lift, const std::function<bool(int)>& segments) {
    FlatFaces out;
    for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
        if (!segments(static_cast<int>(i)))
            continue;
        const Section& a = sections[i];
        const Section& b = sections[i + 1];
        const auto at = [&](const Section& s, float x) {
            return glm::vec3(x, topHeightAt(s, x) + lift, s.z);
        };
        for (float side : {-1.0f, 1.0f}) {
            out.polygon({at(a, side * x0), at(a, side * x1), at(b, side * x1), at(b, side * x0)},
                        glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    return out.mesh("Stripes");
}

std::shared_ptr<engine::Mesh> loftMesh(const std::vector<Section>& sections, const LoftPick& pick) {
    if (sections.size() < 2)
        throw std::invalid_argument("a loft needs two sections or more");
    for (std::size_t i = 1; i < sections.size(); ++i) {
        // Written as a negation so that equal and NaN positions are refused too.
        if (!(sections[i].z < sections[i - 1].z))
            throw std::invalid_argument("loft sections must run from front to back");
    }
    FlatFaces out;
    const int segments = static_cast<int>(sections.size()) - 1;
    for (int i = 0; i < segments; ++i) {
        const Section& a = sections[i];
        const Section& b = sections[i + 1];
        const auto ha = rightHalf(a);
        const auto hb = rightHalf(b);
        // A point inside the segment, on its middle line; the direction from it to a face's middle
        // tells polygon which side is out.
        const glm::vec3 axis(0.0f, (a.bottom + a.top + b.bottom + b.top) * 0.25f,
                             (a.z + b.z) * 0.5f);
        const auto quad = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 q1, glm::vec3 q0) {
            const glm::vec3 middle = (p0 + p1 + q0 + q1) * 0.25f;
            out.polygon({p0, p1, q1, q0}, middle - axis);
        };
        for (std::size_t e = 0; e < kEdgeBands.size(); ++e) {
            if (!pick(i, kEdgeBands[e]))
                continue;
            quad(ha[e], ha[e + 1], hb[e + 1], hb[e]);
            quad(mirrored(ha[e]), mirrored(ha[e + 1]), mirrored(hb[e + 1]), mirrored(hb[e]));
        }
        // The edge bands cover only the bevels, so the floor between the two halves needs its own
        // face.
        if (pick(i, LoftBand::Under))
            quad(mirrored(ha[0]), ha[0], hb[0], mirrored(hb[0]));
    }
    const auto cap = [&](const Section& s, int segment, float facing) {
        if (!pick(segment, LoftBand::End))
            return;
        const auto h = rightHalf(s);
        std::vector<glm::vec3> outline(h.begin(), h.end());
        // Starts at 3 because corner 4 lies on the middle line and is its own mirror image; the
        // outline has nine corners.
        for (int k = 3; k >= 0; --k)
            outline.push_back(mirrored(h[k]));
        out.polygon(outline, glm::vec3(0.0f, 0.0f, facing));
    };
    cap(sections.front(), 0, 1.0f);
    cap(sections.back(), segments - 1, -1.0f);

    return out.mesh("Loft");
}

}  // namespace content
