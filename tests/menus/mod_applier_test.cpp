// The car's bought modifications: loaded, applied, stored, carried into a
// new copy of the car.

#include <gtest/gtest.h>

#include "gameplay/settings/vx_corvane_properties.h"
#include "gameplay/settings/vx_wheels.h"
#include "menu_fixture.h"
#include "menus/mods/vx_mod_applier.h"
#include "platform/engine/render.h"

namespace menus_test {
namespace {

using menus::VX_ModApplier;
using saved_state::Upgrade;

// Follows a car's modifications from the applier into the saved game and back into a fresh copy of
// the same car. Tests change the template first, instantiate it, set levels or flags on the copy
// and call UpdateStats, which brings the car's figures and the save into line with them. Results
// are then read from the vehicle controller, the renderers and the prefs, so both the live car and
// its stored state are covered.
class ModApplier : public MenuFixture {
  protected:
    // A live copy of catalog car 0 whose template starts at 200 km/h with
    // 260 km/h at level 5.
    VX_ModApplier& copyCar() {
        // The template is edited before it is instantiated, so the copy starts from these round
        // numbers. A second call in the same test sets them again, which keeps both copies
        // comparable.
        engine::SceneObject& model = carTemplate(0);
        model.getComponent<vehicle::VehicleController>()->maxSpeed = 200.0f;
        model.getComponent<VX_ModApplier>()->maxUpgradeSpeed = 260.0f;
        return *engine.instantiate(model).getComponent<VX_ModApplier>();
    }
};

TEST_F(ModApplier, AFreshCarKeepsItsTemplateAndWritesItsKeysWhenEnabled) {
    const auto& model = *carTemplate(0).getComponent<vehicle::VehicleController>();
    // Copied before the car is made, as the reference values for an unmodified car.
    const float steer = model.highSpeedSteerAngle, brake = model.brakeTorque;
    VX_ModApplier& mods = copyCar();
    const auto& car = *mods.controller();
    EXPECT_FLOAT_EQ(car.maxSpeed, 200.0f);
    EXPECT_FLOAT_EQ(car.highSpeedSteerAngle, steer);
    EXPECT_FLOAT_EQ(car.brakeTorque, brake);
    const saved_state::CarSave keys = saved().car(carName(0));
    for (Upgrade upgrade : {Upgrade::Speed, Upgrade::Handling, Upgrade::Brake})
        EXPECT_EQ(keys.level(upgrade), 0);
    // A level of 0 could also be what a missing key reads as, so the key itself is checked too.
    EXPECT_TRUE(engine.prefs().hasKey(carName(0) + "SpeedLevel"));
    EXPECT_EQ(keys.bodyColour(glm::vec4(0.0f)),
              gameplay::VX_CorvaneProperties::Instance()._defaultBodyColor);
    EXPECT_TRUE(engine.prefs().hasKey(carName(0) + "Siren"));
    EXPECT_FALSE(keys.sirenBought());
    // The fallback of -1 shows that wheel 0 was really written.
    EXPECT_EQ(engine.prefs().getInt(carName(0) + "SelectedWheel", -1), 0);
}

TEST_F(ModApplier, LevelsSpreadTheSpanInFifthsAndSixIsIgnored) {
    VX_ModApplier& mods = copyCar();
    struct Case {
        int set;
        int level;
        float maxSpeed;
    };
    // The span is 260 - 200 = 60, so each level adds 12: level 1 gives 212 and level 3 gives 236.
    // The 6 follows the 1 so that an ignored value shows up as an unchanged level 1. Going down
    // from 5 to 1 also shows that speed is worked out from the template and not added to the
    // current figure.
    for (const Case c : {Case{5, 5, 260.0f}, Case{1, 1, 212.0f}, Case{6, 1, 212.0f},
                         Case{3, 3, 236.0f}, Case{0, 0, 200.0f}}) {
        mods.setSpeedLevel(c.set);
        mods.UpdateStats();
        EXPECT_EQ(mods.speedLevel(), c.level) << "set " << c.set;
        EXPECT_FLOAT_EQ(mods.controller()->maxSpeed, c.maxSpeed) << "set " << c.set;
        EXPECT_EQ(saved().car(carName(0)).level(Upgrade::Speed), c.level);
    }
}

TEST_F(ModApplier, ANewCopyOfTheCarCarriesWhatWasBoughtAndPainted) {
    VX_ModApplier& showroom = copyCar();
    showroom.setSpeedLevel(4);
    showroom.setBrakeLevel(2);
    showroom.bodyColor = {0.0f, 0.0f, 1.0f, 1.0f};
    const auto& wheels = gameplay::VX_Wheels::Instance().wheels;
    // Index and wheel object are two separate fields, and both are set here to describe the same
    // entry.
    showroom.wheelIndex = 3;
    showroom.selectedWheel = wheels[3].wheel.get();
    showroom.UpdateStats();
    // Destroyed at once, so the second copy can get these values only from what was saved.
    engine.destroyImmediate(showroom.sceneObject());

    VX_ModApplier& race = copyCar();
    EXPECT_EQ(race.speedLevel(), 4);
    EXPECT_EQ(race.brakeLevel(), 2);
    // Level 4 of 5 is 0.8 of the 60 km/h span: 200 + 48 = 248.
    EXPECT_FLOAT_EQ(race.controller()->maxSpeed, 200.0f + 0.8f * 60.0f);
    ASSERT_TRUE(race.bodyRenderer);
    EXPECT_EQ(race.bodyRenderer->sharedMaterial()->colour(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // The wheel models wear the chosen set's rim.
    const auto* rim =
        wheels[3].wheel->transform().child(1).sceneObject().getComponent<engine::MeshFilter>();
    const auto parts =
        race.controller()->wheelModels.front()->getComponentsInChildren<engine::MeshFilter>();
    // The rim is compared as the second mesh, so there must be at least two before parts[1] is
    // read.
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts[1]->mesh(), rim->mesh());
}

TEST_F(ModApplier, AMaximumBelowTheTemplateIsRaisedOnTheFirstFrame) {
    carTemplate(0).getComponent<VX_ModApplier>()->maxUpgradeBrake = 10.0f;
    VX_ModApplier& mods = copyCar();
    // The maximum is corrected on the car's first frame, not during instantiation, so the step has
    // to come before the comparison.
    step();
    EXPECT_FLOAT_EQ(mods.maxUpgradeBrake, mods.controller()->brakeTorque);
    // With the maximum raised to the car's own torque the span is 0, so even the top level adds
    // nothing. Without the correction, level 5 would brake with only 10.
    mods.setBrakeLevel(5);
    mods.UpdateStats();
    EXPECT_FLOAT_EQ(mods.controller()->brakeTorque, mods.maxUpgradeBrake);
}

TEST_F(ModApplier, TheSirenIsBuiltAtTheLightsAndToggledTwiceEndsOffWithZeroStored) {
    VX_ModApplier& mods = copyCar();
    mods.isSirenPurchased = true;
    mods.UpdateStats();
    ASSERT_TRUE(mods.attachedFrontSiren);
    ASSERT_TRUE(mods.attachedRearSiren);
    EXPECT_FALSE(mods.attachedFrontSiren->activeSelf()) << "bought but not switched on";
    EXPECT_EQ(mods.attachedFrontSiren->parent(), mods.controller()->chassis.get());
    EXPECT_EQ(mods.attachedFrontSiren->name(), "Front Siren Lights");
    const auto& head = mods.controller()->headLights;
    // The argument true includes inactive objects; the siren is still switched off here, and its
    // lamps would otherwise not be found.
    const auto lamps = mods.attachedFrontSiren->getComponentsInChildren<engine::MeshFilter>(true);
    ASSERT_EQ(lamps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The dot product with the car's right axis keeps only the sideways part of the offset. A
        // lamp 0.25 to the right and 0.1 higher would still give 0.25, and the absolute value
        // accepts either side.
        const float sideways =
            glm::dot(lamps[i]->transform().position() - head[i]->transform().position(),
                     mods.transform().right());
        EXPECT_NEAR(std::abs(sideways), 0.25f, 1e-4f) << "lamp " << i;
    }

    mods.ToggleSiren();
    EXPECT_TRUE(mods.attachedFrontSiren->activeSelf());
    EXPECT_TRUE(saved().car(carName(0)).sirenAttached());
    mods.ToggleSiren();
    EXPECT_FALSE(mods.attachedFrontSiren->activeSelf());
    EXPECT_FALSE(mods.attachedRearSiren->activeSelf());
    EXPECT_EQ(engine.prefs().getInt(carName(0) + "SirenAttached", -1), 0);
}

TEST_F(ModApplier, ACarWithOneHeadlightLogsOnEveryApplyAndNeverGetsASiren) {
    VX_ModApplier& mods = copyCar();
    // Cut to one lamp before the first UpdateStats, because that is the call that builds the siren
    // from the headlights.
    mods.controller()->headLights.resize(1);
    mods.isSirenPurchased = true;
    mods.UpdateStats();
    mods.UpdateStats();
    // Two calls, two log entries: the check runs on each apply and is not remembered.
    EXPECT_EQ(logs.count(VX_ModApplier::kMissingLightsError), 2u);
    EXPECT_FALSE(mods.attachedFrontSiren);
    EXPECT_EQ(engine.findObject("Front Siren Lights"), nullptr);
    // With no siren attached the toggle must not store it as switched on.
    mods.ToggleSiren();
    EXPECT_FALSE(saved().car(carName(0)).sirenAttached());
    EXPECT_TRUE(saved().car(carName(0)).sirenBought()) << "it stays bought";
}

}  // namespace
}  // namespace menus_test
