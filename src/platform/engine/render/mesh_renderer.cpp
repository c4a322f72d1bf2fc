/*
 * Links an object's mesh and material to the renderer. The mesh is looked up through the
 * MeshFilter on each call, the material is shared until material() is first asked for, and world
 * bounds are recomputed only when their inputs change.
 */
#include "platform/engine/render/mesh_renderer.h"

#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour<MeshRenderer>(other),
      material_(other.material_),
      lightmapIndex_(other.lightmapIndex_),
      lightmapScaleOffset_(other.lightmapScaleOffset_),
      receiveProjectors_(other.receiveProjectors_) {}

// Clearing the flag makes the next material() call copy the new material instead of handing out
// the shared one for editing.
void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

// Without any material set, the private one is a default white Lit material. The reference stays
// valid only while this renderer or another holder keeps that material.
Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    return filter ? filter->mesh().get() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* current = mesh();
    const std::uint64_t stamp = transform().worldChangeStamp();
    const std::uint64_t meshVersion = current ? current->version() : 0;
    // The version alone is not enough, since two meshes can have the same one, so the pointer is
    // compared as well. Moving the object changes the stamp, and editing the mesh changes its
    // version.
    if (stamp != cachedStamp_ || current != cachedMesh_ || meshVersion != cachedMeshVersion_) {
        cachedBounds_ = current ? current->bounds().transformed(transform().localToWorldMatrix())
                                : Bounds{transform().position(), Vec3(0.0f)};
        cachedStamp_ = stamp;
        cachedMesh_ = current;
        cachedMeshVersion_ = meshVersion;
    }
    return cachedBounds_;
}

void MeshRenderer::onEnable() {
    Engine::current().subsystem<Renderer>().add(*this);
}

void MeshRenderer::onDisable() {
    if (Renderer* renderer = findRenderer())
        renderer->remove(*this);
}

}  // namespace engine
