/*
 * Measures the road templates, chains copies of them along z and moves pieces left behind to the
 * front. awake finds the camera, fills roadLength_ and then calls CreateRoads; update runs
 * AnimateRoads afterwards. roads_ holds the copies round by round in template order, while index_
 * steps through roadLength_ beside it to pair a piece with its length.
 */
#include "gameplay/world/vx_road_pooling.h"

#include "gameplay/world/vx_set_lightmaps_manually.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"

namespace gameplay {

void VX_RoadPooling::awake() {
    if (engine::SceneObject* camera = engine::runtime().findObject("VX_CarCamera"))
        reference_ = &camera->transform();
    else
        engine::log("VX_RoadPooling: no \"VX_CarCamera\" in the scene, the road stays put");
    // Lengths must be known before CreateRoads, which spaces the pieces by them.
    roadLength_.assign(roadObjects.size(), 0.0f);
    for (std::size_t i = 0; i < roadObjects.size(); ++i)
        roadLength_[i] = GetRoadLength(static_cast<int>(i));
    CreateRoads();
}

void VX_RoadPooling::update() {
    if (animateNow_)
        AnimateRoads();
}

float VX_RoadPooling::GetRoadLength(int roadIndex) const {
    const auto& original = roadObjects[static_cast<std::size_t>(roadIndex)].roadObject;
    if (!original)
        return 0.0f;
    engine::Engine& world = engine::runtime();
    // Measured on a temporary unrotated copy, so the z size of its world box is the length along
    // the road.
    engine::SceneObject& copy =
        world.instantiate(*original, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const auto renderers = copy.getComponentsInChildren<engine::MeshRenderer>(true);
    float length = 0.0f;
    if (!renderers.empty()) {
        // The first renderer's box is the starting point whatever its layer. Others join only if
        // their layer bit equals the mask, so asphaltLayer must name exactly one layer.
        engine::Bounds box = renderers.front()->worldBounds();
        const auto* own = copy.getComponent<engine::MeshRenderer>();
        for (const engine::MeshRenderer* renderer : renderers) {
            if (renderer != own &&
                engine::layerBit(renderer->sceneObject().layer()) == asphaltLayer)
                box.encapsulate(renderer->worldBounds());
        }
        length = box.size().z;
    } else {
        engine::log("VX_RoadPooling: road template '" + original->name() + "' has no renderer");
    }
    world.destroyImmediate(copy);
    return length;
}

void VX_RoadPooling::CreateRoads() {
    engine::Engine& world = engine::runtime();
    engine::SceneObject& allRoads = world.createObject("All Roads");
    VX_SetLightmapsManually& lightmaps = VX_SetLightmapsManually::Instance();
    for (int round = 0; round < roadAmountInPool; ++round) {
        for (const RoadObjects& entry : roadObjects) {
            if (!entry.roadObject)
                continue;
            const engine::Transform& from = entry.roadObject->transform();
            engine::SceneObject& copy =
                world.instantiate(*entry.roadObject, from.position(), from.rotation());
            copy.setStatic(false);
            roads_.emplace_back(&copy);
            lightmaps.AlignLightmaps(*entry.roadObject, copy);
            copy.transform().setParent(&allRoads.transform(), true);
        }
    }

    const int templates = static_cast<int>(roadLength_.size());
    index_ = 0;
    for (std::size_t j = 0; j < roads_.size(); ++j) {
        if (j > 0) {
            // The gap is the length of the piece before, so the template index steps back with
            // wrap-around: with 3 templates, index 0 looks at 2.
            const int previous = index_ == 0 ? templates - 1 : index_ - 1;
            engine::Transform& road = roads_[j]->transform();
            const float z = roads_[j - 1]->transform().position().z +
                            roadLength_[static_cast<std::size_t>(previous)];
            road.setPosition({0.0f, road.position().y, z});
        }
        index_ = index_ + 1 == templates ? 0 : index_ + 1;
    }

    // The templates are scene objects themselves, so they are switched off once copied.
    for (const RoadObjects& entry : roadObjects) {
        if (entry.roadObject && entry.roadObject->activeSelf())
            entry.roadObject->setActive(false);
    }
    index_ = 0;
}

void VX_RoadPooling::AnimateRoads() {
    if (!reference_ || roadLength_.empty())
        return;
    const int templates = static_cast<int>(roadLength_.size());
    const float chain = static_cast<float>(roads_.size());
    // Moving pieces never moves the camera: one reading serves the pass.
    const float refZ = reference_->position().z;
    for (const auto& road : roads_) {
        if (road) {
            engine::Transform& piece = road->transform();
            const engine::Vec3 at = piece.position();
            const float length = roadLength_[static_cast<std::size_t>(index_)];
            // With 10 pieces of length 100, the piece at z 0 moves once the camera passes 200 and
            // lands at 1000, right behind the one at 900. The jump equals the whole chain when the
            // lengths are equal.
            if (refZ > at.z + 2.0f * length)
                piece.setPosition({0.0f, at.y, at.z + length * chain});
        }
        index_ = index_ + 1 == templates ? 0 : index_ + 1;
    }
}

}  // namespace gameplay
