// The dashboard's needles and labels follow the car's controller.

#include <glm/gtc/quaternion.hpp>

#include "instruments/needle_rotation.h"
#include "instruments/needle_rotation_speed.h"
#include "support/engine_fixture.h"

namespace {

using instruments::NeedleRotation;
using instruments::NeedleRotationSpeed;

// The needle's local rotation is the one these Euler angles give.
void expectTurnedTo(const engine::Transform& needle, const engine::Vec3& euler) {
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. The tolerance lets through about half a degree.
    const engine::Quat wanted = engine::quatFromEuler(euler);
    EXPECT_NEAR(std::fabs(glm::dot(needle.localRotation(), wanted)), 1.0f, 1e-5f)
        << euler.x << ", " << euler.y << ", " << euler.z;
}

// A car with a dashboard below it and two needles below that, so each needle has to look two
// levels up for the controller. The labels are separate root objects reached by reference.
class Needles : public testing_support::EngineFixture {
  protected:
    Needles() {
        // A car whose values the test sets: its own frame update stays off.
        engine::SceneObject& object = make("Car");
        car = &object.addComponent<vehicle::VehicleController>();
        car->setEnabled(false);
        engine::SceneObject& dash = make("Dashboard");
        dash.transform().setParent(&object.transform());
        engine::SceneObject& revs = make("Rev Needle");
        // Parented before the component is added, so the needle already has the car above it when
        // it comes to life.
        revs.transform().setParent(&dash.transform());
        rev = &revs.addComponent<NeedleRotation>();
        rev->Xangle = -20.0f;
        rev->Speedtxt = &make("Speed Label").addComponent<engine::WorldText>();
        rev->Geartxt = &make("Gear Label").addComponent<engine::WorldText>();
        engine::SceneObject& kmh = make("Speed Needle");
        kmh.transform().setParent(&dash.transform());
        speedo = &kmh.addComponent<NeedleRotationSpeed>();
        // With these numbers the needle turns 360 / 240 = 1.5 degrees per km/h, starting at -120.
        speedo->maxVal = 360.0f;
        speedo->maxAngle = 240.0f;
        speedo->offset = -120.0f;
        speedo->XAngle = -20.0f;
    }

    vehicle::VehicleController* car = nullptr;
    NeedleRotation* rev = nullptr;
    NeedleRotationSpeed* speedo = nullptr;
};

TEST_F(Needles, RevNeedleAndLabelsShowRevolutionsSpeedAndGear) {
    struct Case {
        float kmh;
        int gear;
        float rpm;
        const char* speedText;
        const char* gearText;
        glm::vec4 colour;
    };
    const glm::vec4 white(1, 1, 1, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    // Speed is cut off, not rounded: 1.5 shows 1 and 80.9 shows 80. Up to 1 km/h the label reads N
    // whatever the gear; above that gear 0 reads D and gear 3 its number.
    for (const Case& c :
         {Case{0.0f, 2, 900.0f, "0", "N", blue}, Case{1.0f, 1, 1000.0f, "1", "N", blue},
          Case{1.5f, 0, 1200.0f, "1", "D", green}, Case{80.9f, 3, 7000.0f, "80", "3", white}}) {
        car->speed = c.kmh;
        car->currentGear = c.gear;
        car->engineRpm = c.rpm;
        step();
        EXPECT_EQ(rev->Speedtxt->text, c.speedText) << c.kmh;
        EXPECT_EQ(rev->Geartxt->text, c.gearText) << c.kmh;
        EXPECT_EQ(rev->Geartxt->colour, c.colour) << c.kmh;
        // The field keeps the controller's gear even while the label shows N.
        EXPECT_EQ(rev->gearst, c.gear);
        // 0.03 degrees per revolution: 900 rpm gives 27 degrees, 7000 gives 210.
        expectTurnedTo(rev->transform(), {-20.0f, 0.0f, c.rpm * 0.03f});
    }
}

TEST_F(Needles, SpeedNeedleTurnsFromItsOffsetWithoutAStop) {
    // 0 gives -120 degrees, 120 gives 60 and 240 gives 240; 300 runs on to 330, so nothing clamps
    // the needle.
    for (float kmh : {0.0f, 120.0f, 240.0f, 300.0f}) {
        car->speed = kmh;
        step();
        expectTurnedTo(speedo->transform(), {-20.0f, 0.0f, kmh * 360.0f / 240.0f - 120.0f});
    }
}

TEST_F(Needles, WithoutACarTheNeedleStaysAsPlacedAndTheLabelsKeepTheirText) {
    engine::SceneObject& loose = make("Loose Needle");
    loose.transform().setLocalEulerAngles({10.0f, 0.0f, 5.0f});
    auto& needle = loose.addComponent<NeedleRotation>();
    needle.Speedtxt = &make("Loose Label").addComponent<engine::WorldText>();
    needle.Speedtxt->text = "--";
    // The scene does hold a car, but not above this needle. Had the needle picked it up, 5000 rpm
    // would turn it to 150 degrees.
    car->engineRpm = 5000.0f;
    step();
    EXPECT_EQ(needle.playerhandler.get(), nullptr);
    EXPECT_EQ(needle.Speedtxt->text, "--");
    expectTurnedTo(loose.transform(), {10.0f, 0.0f, 5.0f});
}

}  // namespace
