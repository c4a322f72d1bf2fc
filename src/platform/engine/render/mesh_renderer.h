#pragma once
// MeshFilter holds the mesh of an object; MeshRenderer draws it with a
// material. World bounds come from the mesh data and the transform, so they
// are there headless too.

#include <cstdint>
#include <memory>

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/transform.h"

namespace engine {

class MeshFilter : public Behaviour<MeshFilter> {
  public:
    // Meshes are shared assets: copies of the object draw the same mesh.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public Behaviour<MeshRenderer> {
  public:
    MeshRenderer() = default;
    // A copy shares the material; it makes its own copy on its first
    // material() call, like the original did.
    MeshRenderer(const MeshRenderer& other);

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of the material, made on first use; changes to
    // it touch no other renderer.
    Material& material();

    // Index into the scene's baked light maps (-1: none) and the scale (xy)
    // and offset (zw) of this object's part of that map.
    int lightmapIndex() const { return lightmapIndex_; }
    void setLightmapIndex(int index) { lightmapIndex_ = index; }
    Vec4 lightmapScaleOffset() const { return lightmapScaleOffset_; }
    void setLightmapScaleOffset(Vec4 scaleOffset) { lightmapScaleOffset_ = scaleOffset; }

    // Projectors skip renderers that do not receive them.
    bool receiveProjectors() const { return receiveProjectors_; }
    void setReceiveProjectors(bool on) { receiveProjectors_ = on; }

    // The mesh of the MeshFilter on the same object (null without one).
    Mesh* mesh() const;
    // Bounds of the mesh in world space; a point at the object without a mesh.
    Bounds worldBounds() const;

    void onEnable() override;
    void onDisable() override;

  private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    int lightmapIndex_ = -1;
    Vec4 lightmapScaleOffset_{1.0f, 1.0f, 0.0f, 0.0f};
    bool receiveProjectors_ = true;
    // Cached world bounds, valid while the placement and mesh are unchanged.
    mutable Bounds cachedBounds_;
    mutable std::uint64_t cachedStamp_ = ~std::uint64_t{0};
    mutable const Mesh* cachedMesh_ = nullptr;
    mutable std::uint64_t cachedMeshVersion_ = 0;
};

}  // namespace engine
