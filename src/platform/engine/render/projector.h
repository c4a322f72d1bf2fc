#pragma once
// A projector casts its material's "_ShadowTex" (a soft round spot when the
// material has none) along its forward axis onto the renderers inside its
// view volume: blob shadows under cars, light pools of street lamps. An
// Additive material brightens what it falls on; any other kind darkens it.

#include <cstdint>
#include <memory>

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/transform.h"

namespace engine {

class Projector : public Behaviour<Projector> {
  public:
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    // Throws std::invalid_argument unless 0 < near < far.
    void setClipPlanes(float nearClip, float farClip);
    float aspectRatio() const { return aspect_; }
    void setAspectRatio(float aspect);
    // Orthographic projectors cast a parallel beam `orthographicSize` half-high.
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool on) { orthographic_ = on; }
    float orthographicSize() const { return orthoSize_; }
    void setOrthographicSize(float halfHeight);
    // Layers whose bit is set receive nothing.
    std::uint32_t ignoreLayers() const { return ignoreLayers_; }
    void setIgnoreLayers(std::uint32_t mask) { ignoreLayers_ = mask; }

    // World to the projector's clip space.
    Mat4 viewProjectionMatrix() const;
    // World-space box around the projected volume.
    Bounds worldBounds() const;

    void onEnable() override;
    void onDisable() override;

  private:
    std::shared_ptr<Material> material_;
    float fieldOfView_ = 30.0f;
    float near_ = 0.1f;
    float far_ = 10.0f;
    float aspect_ = 1.0f;
    bool orthographic_ = false;
    float orthoSize_ = 1.0f;
    std::uint32_t ignoreLayers_ = 0;
};

}  // namespace engine
