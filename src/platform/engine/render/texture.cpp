/*
 * Keeps flat textures and cube maps as 8-bit RGBA bytes, converting to and from float colours as
 * single texels are read or written. Texel coordinates go through offset, which throws
 * std::out_of_range for an x or y outside the image. Setters raise version_, so whoever remembers
 * the version it last copied can tell that its copy is stale.
 */
#include "platform/engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <stdexcept>

namespace engine {
namespace {

std::uint8_t toByte(float v) {
    // Clamping comes first because a value beyond 255 would not fit the byte: 1.7 is stored as
    // 255, and 0.5 rounds from 127.5 to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void store(std::uint8_t* p, glm::vec4 c) {
    for (int i = 0; i < 4; ++i)
        p[i] = toByte(c[i]);
}

glm::vec4 load(const std::uint8_t* p) {
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void checkCoordinate(int v, int limit, const char* what) {
    if (v < 0 || v >= limit) {
        throw std::out_of_range(std::string("texture ") + what + " " + std::to_string(v) +
                                " outside 0.." + std::to_string(limit - 1));
    }
}

// The direction through texel (x, y) of a cube face, GL's face layout.
glm::vec3 faceDirection(int face, float u, float v) {
    // Maps u and v from 0..1 to -1..1 on the face's plane; the middle of face 0 gives (1, 0, 0).
    // The result is not unit length, so painted normalizes it.
    const float s = 2.0f * u - 1.0f, t = 2.0f * v - 1.0f;
    switch (face) {
        case 0:
            return {1.0f, -t, -s};
        case 1:
            return {-1.0f, -t, s};
        case 2:
            return {s, 1.0f, t};
        case 3:
            return {s, -1.0f, -t};
        case 4:
            return {s, -t, 1.0f};
        default:
            return {-s, -t, -1.0f};
    }
}

}  // namespace

Texture2D::Texture2D(int width, int height, glm::vec4 fill) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("texture size must be positive, got " + std::to_string(width) +
                                    "x" + std::to_string(height));
    }
    // The cast comes first so that the product is computed in size_t rather than int.
    rgba_.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba_.size(); i += 4)
        store(&rgba_[i], fill);
}

std::size_t Texture2D::offset(int x, int y) const {
    checkCoordinate(x, width_, "x");
    checkCoordinate(y, height_, "y");
    // Rows are stored one after another, 4 bytes a texel: (2, 1) in a texture 4 wide starts at
    // byte (4 + 2) * 4 = 24.
    return (static_cast<std::size_t>(y) * width_ + x) * 4;
}

glm::vec4 Texture2D::pixel(int x, int y) const {
    return load(&rgba_[offset(x, y)]);
}

void Texture2D::setRgba(std::vector<std::uint8_t> rgba) {
    // The check runs before the move, so a refused buffer leaves pixels and version as they were.
    if (rgba.size() != rgba_.size())
        throw std::invalid_argument("Texture2D::setRgba: the pixels do not match the size");
    rgba_ = std::move(rgba);
    ++version_;
}

void Texture2D::setPixel(int x, int y, glm::vec4 colour) {
    store(&rgba_[offset(x, y)], colour);
    ++version_;
}

void Texture2D::setWrap(TextureWrap wrap) {
    wrap_ = wrap;
    // The version rises although no pixel changed, so that a change of wrapping is noticed as
    // well; setSmooth does the same.
    ++version_;
}

void Texture2D::setSmooth(bool smooth) {
    smooth_ = smooth;
    ++version_;
}

Cubemap::Cubemap(int size, glm::vec4 fill) : size_(size) {
    if (size <= 0)
        throw std::invalid_argument("cubemap size must be positive");
    for (auto& face : faces_) {
        face.resize(static_cast<std::size_t>(size) * size * 4);
        for (std::size_t i = 0; i < face.size(); i += 4)
            store(&face[i], fill);
    }
}

Cubemap Cubemap::gradient(int size, glm::vec4 top, glm::vec4 horizon, glm::vec4 ground) {
    return painted(size, [&](const glm::vec3& dir) {
        // dir.y is the height of the unit direction, 0 at the horizon. Exponents below 1 make the
        // colour leave the horizon quickly: at 0.5 the mix is already about 0.66 top, and at -0.5
        // about 0.76 ground. The minus sign matters, since pow of a negative base with a
        // fractional exponent is NaN.
        return dir.y >= 0.0f ? glm::mix(horizon, top, std::pow(dir.y, 0.6f))
                             : glm::mix(horizon, ground, std::pow(-dir.y, 0.4f));
    });
}

Cubemap Cubemap::painted(int size, const std::function<glm::vec4(const glm::vec3&)>& colourOf) {
    Cubemap cube(size);
    for (int face = 0; face < 6; ++face) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Adding 0.5 samples texel centres: a face of size 2 uses 0.25 and 0.75, never the
                // edges shared with neighbouring faces.
                const glm::vec3 dir =
                    glm::normalize(faceDirection(face, (x + 0.5f) / size, (y + 0.5f) / size));
                store(&cube.faces_[face][cube.offset(face, x, y)], colourOf(dir));
            }
        }
    }
    return cube;
}

// The face is checked but does not enter the result, because each face has its own buffer.
std::size_t Cubemap::offset(int face, int x, int y) const {
    checkCoordinate(face, 6, "face");
    checkCoordinate(x, size_, "x");
    checkCoordinate(y, size_, "y");
    return (static_cast<std::size_t>(y) * size_ + x) * 4;
}

glm::vec4 Cubemap::pixel(int face, int x, int y) const {
    return load(&faces_[face][offset(face, x, y)]);
}

void Cubemap::setPixel(int face, int x, int y, glm::vec4 colour) {
    store(&faces_[face][offset(face, x, y)], colour);
    ++version_;
}

}  // namespace engine
