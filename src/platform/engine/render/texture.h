#pragma once
// Images kept on the CPU (RGBA, 8 bits a channel), uploaded lazily by the
// renderer. Textures are made in code: solid colours, gradients, patterns.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/gpu_slot.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };

class Texture2D {
  public:
    // Throws std::invalid_argument for a size of zero.
    Texture2D(int width, int height, glm::vec4 fill = glm::vec4(1.0f));

    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the top row.
    glm::vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, glm::vec4 colour);
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // Replaces every pixel at once (a decoded image or video frame): RGBA
    // rows from the top, width × height × 4 bytes, else std::invalid_argument.
    void setRgba(std::vector<std::uint8_t> rgba);

    TextureWrap wrap() const { return wrap_; }
    void setWrap(TextureWrap wrap);
    bool smooth() const { return smooth_; }
    void setSmooth(bool smooth);

    std::uint64_t version() const { return version_; }
    detail::GpuSlot& gpu() const { return gpu_; }

  private:
    std::size_t offset(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    TextureWrap wrap_ = TextureWrap::Repeat;
    bool smooth_ = true;
    std::uint64_t version_ = 1;
    mutable detail::GpuSlot gpu_;
};

// Six square faces in the order +X, -X, +Y, -Y, +Z, -Z.
class Cubemap {
  public:
    // Throws std::invalid_argument for a size of zero.
    explicit Cubemap(int size, glm::vec4 fill = glm::vec4(1.0f));
    // A sky-like environment: `top` straight up, `horizon` level, `ground`
    // below, blended smoothly by height.
    static Cubemap gradient(int size, glm::vec4 top, glm::vec4 horizon, glm::vec4 ground);
    // Each texel the colour `colourOf` gives for its (unit) direction.
    static Cubemap painted(int size, const std::function<glm::vec4(const glm::vec3&)>& colourOf);

    int size() const { return size_; }
    glm::vec4 pixel(int face, int x, int y) const;
    void setPixel(int face, int x, int y, glm::vec4 colour);
    const std::array<std::vector<std::uint8_t>, 6>& faces() const { return faces_; }

    std::uint64_t version() const { return version_; }
    detail::GpuSlot& gpu() const { return gpu_; }

  private:
    std::size_t offset(int face, int x, int y) const;

    int size_;
    std::array<std::vector<std::uint8_t>, 6> faces_;
    std::uint64_t version_ = 1;
    mutable detail::GpuSlot gpu_;
};

}  // namespace engine
