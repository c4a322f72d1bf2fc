/*
 * Builds a car from a layout as a tree of named child objects, then finds those parts again by
 * name to fill a controller's references. The two halves share nothing but the names, so a part
 * renamed in one must be renamed in the other. Positions are local to the car: x to the right, y
 * up, z ahead, with the origin at ground level between the axles.
 */
#include "platform/vehicle/car_assembly.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/render/light.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

// Front left, front right, rear left, rear right.
constexpr const char* kCorners[] = {"FL", "FR", "RL", "RR"};

engine::SceneObject& child(engine::SceneObject& parent, const std::string& name,
                           const engine::Vec3& localPosition) {
    engine::SceneObject& object = engine::runtime().createObject(name);
    object.transform().setParent(&parent.transform(), false);
    object.transform().setLocalPosition(localPosition);
    return object;
}

void addLamp(engine::SceneObject& car, const std::string& name, const engine::Vec3& at,
             LightKind kind) {
    engine::SceneObject& object = child(car, name, at);
    auto& light = object.addComponent<engine::Light>();
    bool front = kind == LightKind::HeadLight;
    light.setType(front ? engine::LightType::Spot : engine::LightType::Point);
    light.setColour(front ? engine::Vec4(1.0f, 0.96f, 0.85f, 1.0f)
                          : engine::Vec4(1.0f, 0.05f, 0.02f, 1.0f));
    // Lamps start dark; their range and glow are set already, so raising the intensity is enough
    // to light them.
    light.setIntensity(0.0f);
    light.setRange(front ? 35.0f : 4.0f);
    light.setSpotAngle(50.0f);
    light.setGlowSize(front ? 0.35f : 0.25f);
    if (!front)
        object.transform().setLocalEulerAngles(engine::Vec3(0.0f, 180.0f, 0.0f));
    object.addComponent<VehicleLight>().kind = kind;
}

}  // namespace

void assembleCarParts(engine::SceneObject& car, const CarLayout& layout) {
    auto& body = car.addComponent<engine::Rigidbody>();
    body.setMass(layout.mass);
    body.setInterpolate(true);  // cameras follow cars: they must glide between steps
    auto& box = car.addComponent<engine::BoxCollider>();
    box.setSize(layout.bodySize);
    // Lifts the box so that its underside is at the ground clearance: clearance 0.2 and height 1.0
    // put the centre at 0.7, spanning 0.2 to 1.2.
    box.setCenter(engine::Vec3(0.0f, layout.groundClearance + layout.bodySize.y * 0.5f, 0.0f));

    child(car, "Chassis", engine::Vec3(0.0f));
    child(car, "COM", engine::Vec3(0.0f, layout.centerOfMassHeight, layout.centerOfMassAhead));

    // The mount sits where the wheel's centre is with the suspension at 70 %
    // of its travel; the car then rests about on its origin.
    VehicleWheel defaults;
    // The added wheels keep this same default travel, as the loop below never sets it. For
    // example, radius 0.35 and travel 0.2 give 0.35 + 0.14 = 0.49.
    const float mountHeight = layout.wheelRadius + defaults.suspensionDistance * 0.7f;
    const float halfBase = layout.wheelBase * 0.5f;
    const float halfTrack = layout.track * 0.5f;
    for (int i = 0; i < 4; ++i) {
        // The index follows kCorners: 0 and 1 are front, even ones left. So 2 is rear left, at
        // negative x and negative z. Front wheels steer; rear wheels take the engine's power and
        // the handbrake.
        const bool front = i < 2;
        const float x = i % 2 == 0 ? -halfTrack : halfTrack;
        const float z = front ? halfBase : -halfBase;
        engine::SceneObject& mount =
            child(car, std::string("Wheel ") + kCorners[i], engine::Vec3(x, mountHeight, z));
        auto& wheel = mount.addComponent<VehicleWheel>();
        wheel.radius = layout.wheelRadius;
        wheel.steered = front;
        wheel.powered = !front;
        wheel.handbraked = !front;
        // The visible wheel is a child of the car, not of its mount, and starts one radius up, so
        // it touches the ground at height 0.
        child(car, std::string("Wheel Model ") + kCorners[i],
              engine::Vec3(x, layout.wheelRadius, z));
    }

    const float lampHeight = layout.groundClearance + layout.bodySize.y * 0.55f;
    const float nose = layout.bodySize.z * 0.5f;
    // Lamps sit 0.25 in from the body's sides: a width of 1.8 puts them at 0.65 either side of the
    // middle.
    const float side = layout.bodySize.x * 0.5f - 0.25f;
    addLamp(car, "Headlight L", engine::Vec3(-side, lampHeight, nose), LightKind::HeadLight);
    addLamp(car, "Headlight R", engine::Vec3(side, lampHeight, nose), LightKind::HeadLight);
    addLamp(car, "Brakelight L", engine::Vec3(-side, lampHeight, -nose), LightKind::BrakeLight);
    addLamp(car, "Brakelight R", engine::Vec3(side, lampHeight, -nose), LightKind::BrakeLight);
}

void linkCarParts(VehicleController& controller) {
    engine::Transform& car = controller.transform();
    // A part that is not found leaves the controller's field as it was, unlike the wheel lists,
    // which are rebuilt.
    if (engine::Transform* chassis = car.find("Chassis"))
        controller.chassis = &chassis->sceneObject();
    if (engine::Transform* point = car.find("COM"))
        controller.centerOfMass = point;
    // Clearing first lets the function run again without doubling the wheels.
    controller.wheels.clear();
    controller.wheelModels.clear();
    for (const char* corner : kCorners) {
        engine::Transform* mount = car.find(std::string("Wheel ") + corner);
        engine::Transform* model = car.find(std::string("Wheel Model ") + corner);
        // A corner is taken with both its parts or not at all, so wheels[i] and wheelModels[i]
        // belong together. After a skipped corner the later ones move up: without FR, index 1 is
        // RL.
        if (!mount || !model)
            continue;
        controller.wheels.emplace_back(mount->sceneObject().getComponent<VehicleWheel>());
        controller.wheelModels.emplace_back(&model->sceneObject());
    }
}

}  // namespace vehicle
