#pragma once
// A headless engine stepping one physics step per frame, with helpers that
// build boxes, bodies and a flat road, and a component that records the
// physics callbacks its object receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics.h"

namespace physics_test {

using engine::Vec3;

// Records every physics callback of its object, with the step it came in.
class Recorder final : public engine::Behaviour<Recorder> {
  public:
    struct Entry {
        int step;
        std::string other;  // name of the other collider's object
    };
    struct Hit {
        int step;
        std::string other;
        float relativeSpeed;
        engine::Rigidbody* otherBody;
    };
    void fixedUpdate() override { ++step; }
    void onCollisionEnter(const engine::Collision& collision) override {
        collisions.push_back({step, collision.collider->sceneObject().name(),
                              collision.relativeSpeed(), collision.rigidbody});
        if (freezeOnHit) {
            if (auto* body = getComponent<engine::Rigidbody>())
                body->setKinematic(true);
        }
    }
    void onTriggerStay(engine::Collider& other) override {
        stays.push_back({step, other.sceneObject().name()});
    }
    void onTriggerExit(engine::Collider& other) override {
        exits.push_back({step, other.sceneObject().name()});
    }

    int step = 0;
    bool freezeOnHit = false;
    std::vector<Hit> collisions;
    std::vector<Entry> stays;
    std::vector<Entry> exits;
};

class PhysicsTest : public ::testing::Test {
  protected:
    // One frame of 0.02 s is one physics step.
    void step(int frames = 1) { runner.step(frames); }

    engine::SceneObject& box(const std::string& name, const Vec3& position,
                             const Vec3& size = Vec3(1.0f)) {
        engine::SceneObject& object = engine.createObject(name);
        object.transform().setPosition(position);
        object.addComponent<engine::BoxCollider>().setSize(size);
        return object;
    }
    // A box with a body, without gravity unless asked.
    engine::Rigidbody& body(const std::string& name, const Vec3& position,
                            const Vec3& velocity = Vec3(0.0f), bool gravity = false) {
        engine::Rigidbody& rigidbody = box(name, position).addComponent<engine::Rigidbody>();
        rigidbody.setUseGravity(gravity);
        rigidbody.setVelocity(velocity);
        return rigidbody;
    }
    // A flat square of triangles at height 0, `half` units each way.
    engine::SceneObject& road(const std::string& name, float half) {
        auto mesh = std::make_shared<engine::TriangleMesh>();
        mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        engine::SceneObject& object = engine.createObject(name);
        object.addComponent<engine::MeshCollider>().setMesh(mesh);
        return object;
    }
    engine::PhysicsWorld& world() { return engine.subsystem<engine::PhysicsWorld>(); }

    engine::Engine engine;
    engine::HeadlessRunner runner{engine, 0.02f};
};

}  // namespace physics_test
