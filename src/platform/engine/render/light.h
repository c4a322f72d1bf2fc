#pragma once
// A light: directional (the sun, along the object's forward axis), point or
// spot. The renderer lights the brightest lights of each object per pixel, up
// to the quality level's count, and the rest per vertex. A light can also show
// a glow at its position, so that head, brake and signal lamps read as lamps
// even where they light nothing.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light : public Behaviour<Light> {
  public:
    LightType type() const { return type_; }
    void setType(LightType type) { type_ = type; }
    Vec4 colour() const { return colour_; }
    void setColour(Vec4 colour) { colour_ = colour; }
    float intensity() const { return intensity_; }
    // Throws std::invalid_argument for a negative intensity.
    void setIntensity(float intensity);
    // Point and spot lights reach this far (world units).
    float range() const { return range_; }
    void setRange(float range);
    // Full cone angle of a spot light in degrees (1..179).
    float spotAngle() const { return spotAngle_; }
    void setSpotAngle(float degrees);
    LightRenderMode renderMode() const { return renderMode_; }
    void setRenderMode(LightRenderMode mode) { renderMode_ = mode; }
    // Objects whose layer bit is clear are not lit by this light.
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    // The lamp glow: a soft sprite of the light's colour, `glowSize` world
    // units across; 0 shows none.
    float glowSize() const { return glowSize_; }
    void setGlowSize(float size);

    // How strongly this light reaches a point (0 outside its range), for
    // choosing which lights an object gets per pixel.
    float importanceAt(const Vec3& worldPoint) const;

    void onEnable() override;
    void onDisable() override;

  private:
    LightType type_ = LightType::Point;
    Vec4 colour_{1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightRenderMode renderMode_ = LightRenderMode::Auto;
    std::uint32_t cullingMask_ = 0xffffffffu;
    float glowSize_ = 0.0f;
};

}  // namespace engine
