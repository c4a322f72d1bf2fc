/*
 * Turns a car's saved modifications into driving values and looks, and writes them back. awake
 * records the controller's unmodified values and loads the save; onEnable then announces the car
 * and calls UpdateStats, which applies and stores the whole state. Code that changes a level, the
 * paint or the wheel has to call UpdateStats afterwards for the change to take effect. The siren's
 * on/off state is the exception: ToggleSiren applies and stores it by itself.
 */
#include "menus/mods/vx_mod_applier.h"

#include <algorithm>
#include <vector>

#include "gameplay/settings/catalog_choices.h"
#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_wheels.h"
#include "platform/engine/render.h"
#include "platform/vehicle.h"
#include "saved_state/saved_game.h"

namespace menus {

namespace {

using saved_state::Upgrade;

float lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// Objects that carry a mesh, depth first from `root` itself.
void meshParts(engine::SceneObject& root, std::vector<engine::SceneObject*>& parts) {
    // Only objects with both a filter and a mesh are listed, which is why callers use the filter
    // and its mesh without null checks.
    if (auto* filter = root.getComponent<engine::MeshFilter>(); filter && filter->mesh())
        parts.push_back(&root);
    for (const auto& child : root.children())
        meshParts(*child, parts);
}

// The depth-first order matters: fitWheels pairs the parts of two wheels by their position in this
// list.
std::vector<engine::SceneObject*> meshParts(engine::SceneObject& root) {
    std::vector<engine::SceneObject*> parts;
    meshParts(root, parts);
    return parts;
}

}  // namespace

// Changes the field only; the controller and the save follow at the next UpdateStats. The other
// two setters work the same way.
void VX_ModApplier::setSpeedLevel(int level) {
    if (level < kMaxLevel + 1)
        speedLevel_ = level;
}

void VX_ModApplier::setHandlingLevel(int level) {
    if (level < kMaxLevel + 1)
        handlingLevel_ = level;
}

void VX_ModApplier::setBrakeLevel(int level) {
    if (level < kMaxLevel + 1)
        brakeLevel_ = level;
}

void VX_ModApplier::awake() {
    carController_ = getComponent<vehicle::VehicleController>();
    if (carController_) {
        // These base values must be read before UpdateStats first overwrites the controller, or
        // upgraded values would become the base.
        defMaxSpeed_ = carController_->maxSpeed;
        defHandling_ = carController_->highSpeedSteerAngle;
        defMaxBrake_ = carController_->brakeTorque;
        // Measured on the first mesh of the first wheel while the car still has its own wheels.
        // fitWheels later replaces that mesh, so the size could not be read afterwards. Without a
        // usable wheel it stays one unit.
        if (!carController_->wheelModels.empty() && carController_->wheelModels.front()) {
            const auto own = meshParts(*carController_->wheelModels.front());
            if (!own.empty())
                wheelSize_ =
                    own.front()->getComponent<engine::MeshFilter>()->mesh()->bounds().size();
        }
    }
    // The save is found by the object's name, so renaming the object would make it load and store
    // a different car's data.
    const saved_state::CarSave saved = saved_state::SavedGame::current().car(sceneObject().name());
    wheelIndex = gameplay::selectedWheelIndex(saved);
    const gameplay::Wheels* wheel = gameplay::wheelEntry(wheelIndex);
    selectedWheel = wheel ? wheel->wheel.get() : nullptr;
    speedLevel_ = saved.level(Upgrade::Speed);
    handlingLevel_ = saved.level(Upgrade::Handling);
    brakeLevel_ = saved.level(Upgrade::Brake);
    bodyColor = gameplay::bodyColour(saved);
    isSirenPurchased = saved.sirenBought();
    isSirenAttached = saved.sirenAttached();
}

void VX_ModApplier::onEnable() {
    // Listeners run before UpdateStats: the levels are loaded, but the controller may still hold
    // its earlier values.
    Enabled.raise(*this);
    UpdateStats();
}

void VX_ModApplier::UpdateStats() {
    if (!carController_)
        return;
    vehicle::VehicleController& car = *carController_;
    // Blends from the recorded base, not from the current value, so repeated calls do not add up.
    // With a base of 200, a maximum of 300 and level 2, t is 0.4 and the result 240; level 5 gives
    // 300.
    car.maxSpeed = lerp(defMaxSpeed_, maxUpgradeSpeed, static_cast<float>(speedLevel_) / 5.0f);
    car.highSpeedSteerAngle =
        lerp(defHandling_, maxUpgradeHandling, static_cast<float>(handlingLevel_) / 5.0f);
    car.brakeTorque = lerp(defMaxBrake_, maxUpgradeBrake, static_cast<float>(brakeLevel_) / 5.0f);
    // The colour goes into the shared material, so other renderers using that material change with
    // it.
    if (bodyRenderer && bodyRenderer->sharedMaterial())
        bodyRenderer->sharedMaterial()->setColour(bodyColor);
    // An existing front siren shows that the pair was built, so later calls do not add another.
    if (isSirenPurchased && !attachedFrontSiren)
        CreateSiren();

    saved_state::CarSave saved = saved_state::SavedGame::current().car(sceneObject().name());
    // A car without wheel models keeps its stored wheel choice untouched.
    if (!car.wheelModels.empty()) {
        fitWheels();
        saved.setSelectedWheel(wheelIndex);
    }
    saved.setLevel(Upgrade::Speed, speedLevel_);
    saved.setLevel(Upgrade::Handling, handlingLevel_);
    saved.setLevel(Upgrade::Brake, brakeLevel_);
    saved.setBodyColour(bodyColor);
    saved.setSirenBought(isSirenPurchased);
}

void VX_ModApplier::fitWheels() {
    // With no wheel chosen, the car keeps the meshes it has.
    if (!selectedWheel)
        return;
    const auto wheelParts = meshParts(*selectedWheel);
    for (const auto& model : carController_->wheelModels) {
        if (!model)
            continue;
        const auto parts = meshParts(*model);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            engine::SceneObject& part = *parts[i];
            // Surplus parts are hidden, not removed. If the car's wheel has three meshes and the
            // chosen one two, the third is switched off, and a later three-part wheel switches it
            // on again.
            part.setActive(i < wheelParts.size());
            if (i >= wheelParts.size())
                continue;
            const engine::SceneObject& look = *wheelParts[i];
            part.getComponent<engine::MeshFilter>()->setMesh(
                look.getComponent<engine::MeshFilter>()->mesh());
            if (auto* renderer = part.getComponent<engine::MeshRenderer>()) {
                if (auto* from = look.getComponent<engine::MeshRenderer>())
                    renderer->setSharedMaterial(from->sharedMaterial());
            }
            // Multiplied per axis: a measured size of (0.2, 0.7, 0.7) and a template scale of 1
            // give (0.2, 0.7, 0.7). The scale is set, not accumulated, so fitting again does not
            // grow the wheel.
            part.transform().setLocalScale(wheelSize_ * look.transform().localScale());
        }
    }
}

void VX_ModApplier::update() {
    if (!carController_)
        return;
    // Raises a maximum that lies below the controller's current value. A maximum of 180 with the
    // controller at 200 becomes 200, and later blends use that as their upper end.
    maxUpgradeSpeed = std::max(maxUpgradeSpeed, carController_->maxSpeed);
    maxUpgradeHandling = std::max(maxUpgradeHandling, carController_->highSpeedSteerAngle);
    maxUpgradeBrake = std::max(maxUpgradeBrake, carController_->brakeTorque);
}

// Needs a controller; UpdateStats has checked for one before it calls this.
void VX_ModApplier::CreateSiren() {
    vehicle::VehicleController& car = *carController_;
    // Two lights of each kind are required because `build` reads lights[0] and lights[1]. On this
    // return the siren refs stay empty, so the next UpdateStats tries again.
    if (car.headLights.size() < 2 || car.brakeLights.size() < 2 || !car.chassis) {
        engine::log(kMissingLightsError);
        return;
    }
    const gameplay::VX_CorvaneProperties& settings = gameplay::VX_CorvaneProperties::Instance();
    engine::SceneObject* model = settings.attachableSiren.get();
    if (!model)
        return;
    engine::Engine& world = engine::runtime();
    const engine::Transform& body = transform();
    const engine::Quat rotation = body.rotation();
    // Half a turn about the vertical axis makes the rear siren face backwards.
    const engine::Quat turned =
        rotation * glm::angleAxis(glm::radians(180.0f), engine::Vec3(0.0f, 1.0f, 0.0f));
    const engine::Vec3 right = body.right();

    auto build = [&](const char* holderName, const auto& lights, const engine::Quat& facing) {
        engine::SceneObject& holder = world.createObject(holderName);
        holder.transform().setParent(&car.chassis->transform(), false);
        holder.transform().setLocalPosition(engine::Vec3(0.0f));
        engine::SceneObject& siren =
            world.instantiate(*model, lights[0]->transform().position(), facing);
        siren.transform().setParent(&holder.transform(), true);
        const auto parts = meshParts(siren);
        for (std::size_t i = 0; i < 2 && i < parts.size(); ++i) {
            engine::Transform& part = parts[i]->transform();
            // The sign of the part's own x picks its side, and must be read before the part is
            // moved. A part at x = -0.1 ends 0.25 units from its light against the car's right;
            // one at x = 0 goes 0.25 along it.
            const float side = part.localPosition().x >= 0.0f ? 0.25f : -0.25f;
            part.setPosition(lights[i]->transform().position() + right * side);
        }
        return &holder;
    };
    attachedFrontSiren = build("Front Siren Lights", car.headLights, rotation);
    attachedRearSiren = build("Rear Siren Lights", car.brakeLights, turned);
    // The pair is built even when the saved state is off, so that ToggleSiren has objects to
    // switch on.
    if (!isSirenAttached) {
        attachedFrontSiren->setActive(false);
        attachedRearSiren->setActive(false);
    }
}

void VX_ModApplier::ToggleSiren() {
    // A siren that was bought but could not be built is not toggled, and its saved state stays as
    // it was.
    if (!isSirenPurchased || !attachedFrontSiren)
        return;
    isSirenAttached = !isSirenAttached;
    attachedFrontSiren->setActive(isSirenAttached);
    if (attachedRearSiren)
        attachedRearSiren->setActive(isSirenAttached);
    saved_state::SavedGame::current().car(sceneObject().name()).setSirenAttached(isSirenAttached);
}

}  // namespace menus
