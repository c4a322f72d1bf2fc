#include "content/car_dashboard.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/palette.h"
#include "instruments/needle_rotation.h"
#include "instruments/needle_rotation_speed.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "vr/hanydy_hands.h"

namespace content {

namespace {

constexpr float kDialRadius = 0.062f;
// The dashboard's frame faces the driver (its +z points back into the cabin),
// so the needles' positive turns read clockwise from the seat.
// Degrees the faces lean back, about the frame's x axis.
constexpr float kFaceTilt = -20.0f;
// The driver sits on the left: +x of the dashboard's frame.
constexpr float kDriverX = 0.36f;
constexpr float kLabelDistance = 1.6f;
// The rev needle's rest: 0 rpm points down to the left, 7000 rpm down to the right.
constexpr float kRevRest = -105.0f;
constexpr float kSpeedRest = -120.0f;
constexpr float kSpeedSweep = 240.0f;
// The dials' centres in the dashboard's frame: up, and back towards the driver.
constexpr float kDialY = 0.165f;
constexpr float kDialZ = 0.18f;
// The driver's eye over the dials' centres: this far above them, and this far
// behind the dashboard's origin. So the bonnet view shows the dials in the
// same low band of the frame in every car, over the road and clear of a
// banner along the bottom edge.
constexpr float kEyeOverDials = 0.17f;
constexpr float kEyeBehind = 0.75f;

struct DashParts {
    std::shared_ptr<engine::Material> panel, face, ring, tick, needle, skin, sleeve;
};

const DashParts& parts() {
    static const DashParts shared{
        litMaterial("Dash Panel", glm::vec4(0.06f, 0.06f, 0.07f, 1.0f), 6.0f),
        glowMaterial("Dial Face", glm::vec4(0.03f, 0.035f, 0.05f, 1.0f)),
        litMaterial("Dial Ring", glm::vec4(0.7f, 0.72f, 0.75f, 1.0f), 60.0f),
        glowMaterial("Dial Ticks", glm::vec4(0.85f, 0.88f, 0.92f, 1.0f)),
        glowMaterial("Needle", glm::vec4(1.0f, 0.35f, 0.05f, 1.0f)),
        litMaterial("Driver Skin", glm::vec4(0.86f, 0.64f, 0.5f, 1.0f), 8.0f),
        litMaterial("Driver Sleeve", glm::vec4(0.12f, 0.2f, 0.36f, 1.0f), 4.0f),
    };
    return shared;
}

// A dial's own frame: at `centre`, facing the driver, leaning back.
glm::mat4 dialFrame(glm::vec3 centre) {
    glm::mat4 frame = glm::translate(glm::mat4(1.0f), centre);
    return glm::rotate(frame, glm::radians(kFaceTilt), glm::vec3(1.0f, 0.0f, 0.0f));
}

void addDial(engine::MeshBuilder& builder, glm::vec3 centre, float restDegrees, float sweep) {
    const DashParts& p = parts();
    const glm::mat4 frame = dialFrame(centre);
    const glm::mat4 facing = glm::rotate(frame, glm::radians(90.0f), glm::vec3(1, 0, 0));
    builder.add(*engine::makeCylinder(kDialRadius + 0.008f, 0.02f, 20), facing, p.ring);
    builder.add(*engine::makeCylinder(kDialRadius, 0.004f, 20),
                glm::translate(facing, glm::vec3(0.0f, 0.011f, 0.0f)), p.face);
    constexpr int kTicks = 9;
    for (int i = 0; i < kTicks; ++i) {
        const float degrees = restDegrees + sweep * static_cast<float>(i) / (kTicks - 1);
        glm::mat4 tick = glm::rotate(frame, glm::radians(degrees), glm::vec3(0, 0, 1));
        tick = glm::translate(tick, glm::vec3(0.0f, kDialRadius * 0.82f, 0.014f));
        builder.add(*engine::makeBox({0.005f, 0.016f, 0.002f}), tick, p.tick);
    }
}

// A needle pivoting at the dial's centre; its mesh points at `restDegrees`.
engine::Transform& addNeedle(engine::SceneObject& dash, const char* name, glm::vec3 centre,
                             float restDegrees) {
    engine::Scene& scene = *dash.scene();
    engine::SceneObject& needle = scene.createObject(name, &dash.transform());
    needle.transform().setLocalPosition(centre);
    engine::MeshBuilder look;
    glm::mat4 placed = glm::rotate(glm::mat4(1.0f), glm::radians(restDegrees), glm::vec3(0, 0, 1));
    placed = glm::translate(placed, glm::vec3(0.0f, kDialRadius * 0.35f, 0.016f));
    look.add(*engine::makeBox({0.006f, kDialRadius * 1.1f, 0.003f}), placed, parts().needle);
    look.add(*engine::makeCylinder(0.009f, 0.006f, 10),
             glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 0.017f)),
                         glm::radians(90.0f), glm::vec3(1, 0, 0)),
             parts().needle);
    attachParts(needle, look.build(name));
    return needle.transform();
}

// Where the dashboard stands along the car: under the foot of the windscreen.
float panelZ(const BodyStyle& s) {
    return s.cabinZ + s.cabinLength * 0.5f - s.frontRake * 0.75f;
}

engine::WorldText& addLabel(engine::SceneObject& dash, const char* name, glm::vec3 at,
                            float height) {
    engine::SceneObject& object = dash.scene()->createObject(name, &dash.transform());
    object.transform().setLocalPosition(at);
    auto& label = object.addComponent<engine::WorldText>();
    label.lineHeight = height;
    label.bold = true;
    label.maxDistance = kLabelDistance;
    return label;
}

}  // namespace

// The driver's hands on the wheel in front of the dials, hidden until the
// run has begun (HanydyHands shows them).
void addHands(engine::SceneObject& dash, engine::SceneObject& car) {
    const DashParts& p = parts();
    engine::SceneObject& hands = dash.scene()->createObject("Hands", &dash.transform());
    hands.transform().setLocalPosition({kDriverX, 0.0f, 0.36f});
    hands.transform().setLocalEulerAngles({-24.0f, 0.0f, 0.0f});
    engine::MeshBuilder look;
    // The wheel's rim as eight short segments, and its hub.
    constexpr float kRim = 0.17f;
    for (int i = 0; i < 8; ++i) {
        const float angle = glm::radians(45.0f * static_cast<float>(i));
        const glm::vec3 at(kRim * std::cos(angle), kRim * std::sin(angle), 0.0f);
        look.add(*engine::makeBox({0.14f, 0.022f, 0.022f}),
                 placedAt(at) * glm::rotate(glm::mat4(1.0f), angle + glm::half_pi<float>(),
                                            glm::vec3(0.0f, 0.0f, 1.0f)),
                 p.panel);
    }
    look.add(*engine::makeBevelledBox({0.08f, 0.08f, 0.05f}, 0.015f), placedAt({0.0f, 0.0f, 0.0f}),
             p.panel);
    // Hands at a quarter to three, the forearms reaching back to the driver.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 grip(side * kRim, 0.01f, 0.01f);
        look.add(*engine::makeBevelledBox({0.07f, 0.09f, 0.06f}, 0.02f), placedAt(grip), p.skin);
        look.add(*engine::makeBevelledBox({0.08f, 0.08f, 0.3f}, 0.025f),
                 placedAt(grip + glm::vec3(side * 0.03f, -0.03f, 0.18f)), p.sleeve);
    }
    attachParts(hands, look.build("Hands"));
    car.addComponent<vr::HanydyHands>().hands = &hands;
}

void addDashboard(engine::SceneObject& car, const BodyStyle& s, float topSpeed) {
    engine::Scene& scene = *car.scene();
    const float cabinWidth = s.body.x - s.cabinInset;

    engine::SceneObject& dash = scene.createObject("Dashboard", &car.transform());
    // Under the driver's eye, wherever the cabin puts it.
    dash.transform().setLocalPosition({0.0f, driverEye(s).y - kDialY - kEyeOverDials, panelZ(s)});
    dash.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    const DashParts& p = parts();
    engine::MeshBuilder look;
    look.add(*engine::makeBevelledBox({cabinWidth - 0.12f, 0.12f, 0.34f}, 0.03f),
             placedAt({0.0f, 0.06f, 0.0f}), p.panel);
    // The binnacle's hood over the dials.
    look.add(*engine::makeBevelledBox({0.4f, 0.03f, 0.16f}, 0.01f),
             placedAt({kDriverX, 0.25f, 0.12f}), p.panel);
    // The rev counter on the driver's left, the speedometer on the right.
    const glm::vec3 rev(kDriverX + 0.085f, kDialY, kDialZ);
    const glm::vec3 speedo(kDriverX - 0.085f, kDialY, kDialZ);
    look.add(*engine::makeBox({0.36f, 0.17f, 0.03f}), placedAt({kDriverX, 0.16f, 0.16f}), p.panel);
    addDial(look, rev, kRevRest, 210.0f);
    addDial(look, speedo, kSpeedRest, kSpeedSweep);
    attachParts(dash, look.build("Dashboard"));

    auto& revNeedle = addNeedle(dash, "Rev Needle", rev, kRevRest);
    auto& rpm = revNeedle.sceneObject().addComponent<instruments::NeedleRotation>();
    rpm.Xangle = kFaceTilt;
    const glm::vec3 below(0.0f, -0.03f, 0.028f);
    rpm.Geartxt = &addLabel(dash, "Gear Label", rev + below, 0.02f);
    rpm.Speedtxt = &addLabel(dash, "Speed Label", speedo + below, 0.017f);

    auto& speedNeedle = addNeedle(dash, "Speed Needle", speedo, 0.0f);
    auto& kmh = speedNeedle.sceneObject().addComponent<instruments::NeedleRotationSpeed>();
    kmh.XAngle = kFaceTilt;
    kmh.offset = kSpeedRest;
    kmh.maxVal = kSpeedSweep;
    kmh.maxAngle = std::ceil(topSpeed / 20.0f) * 20.0f;
    addHands(dash, car);
}

glm::vec3 driverEye(const BodyStyle& s) {
    return {-kDriverX, s.clearance + s.body.y + s.cabinHeight * 0.62f, panelZ(s) - kEyeBehind};
}

}  // namespace content
