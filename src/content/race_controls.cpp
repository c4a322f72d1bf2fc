/*
 * Builds the driving overlay as one canvas and wires it to the MobileButtons component on its
 * root. pad makes the coloured, captioned face that the other builders share: pressButton adds a
 * press component bound to a DriveControl, steeringWheel adds a knob to turn, and actionButton
 * adds a click button. buildRaceControls adds MobileButtons first, then stores the driving
 * controls in its fields, while the pause and camera buttons call back into it on click.
 */
#include "content/race_controls.h"

#include <string>

#include "gameplay/controls/input_table.h"
#include "gameplay/controls/mobile_buttons.h"
#include "platform/engine/ui.h"
#include "platform/vehicle.h"

namespace content {

namespace {

using gameplay::DriveControl;
using glm::vec2;
using glm::vec4;

const vec4 kButton(0.08f, 0.1f, 0.14f, 0.55f);
const vec4 kThrottle(0.1f, 0.45f, 0.2f, 0.6f);
const vec4 kBrake(0.55f, 0.12f, 0.1f, 0.6f);
const vec4 kBoost(0.1f, 0.3f, 0.6f, 0.6f);
const vec4 kCaption(1.0f, 1.0f, 1.0f, 0.9f);

// Dereferences without a test, so the component must sit on an element that has a RectTransform.
engine::RectTransform& rectOf(engine::Component& c) {
    return *c.getComponent<engine::RectTransform>();
}

// The caption is stretched over the face and gives up pointer hits, or it would take the presses
// meant for the component on the image. actionButton finds the caption by its name "Text", so both
// places must agree.
engine::Image& pad(engine::SceneObject& parent, const std::string& name, vec4 colour, vec2 anchor,
                   vec2 offset, vec2 size, const std::string& caption) {
    engine::Image& image = engine::createImage(parent, name, colour);
    auto& rect = rectOf(image);
    rect.anchorAt(anchor, size);
    rect.anchoredPosition = offset;
    engine::Text& text = engine::createText(image.sceneObject(), "Text", caption, 20.0f);
    text.alignment = engine::TextAlign::MiddleCenter;
    text.colour = kCaption;
    text.bold = true;
    text.raycastTarget = false;
    rectOf(text).stretch();
    return image;
}

vehicle::PressButton& pressButton(engine::SceneObject& parent, const std::string& name,
                                  DriveControl control, vec4 colour, vec2 anchor, vec2 offset,
                                  vec2 size, const std::string& caption) {
    engine::Image& image = pad(parent, name, colour, anchor, offset, size, caption);
    auto& button = image.sceneObject().addComponent<vehicle::PressButton>();
    gameplay::bindPressButton(button, control);
    return button;
}

// Placed at the same corner offset as the LEFT button, so the two layouts overlap. With the knob's
// centre 95 units out, half its 44-unit size brings its edge to 117, inside the pad's half-width
// of 125.
vehicle::OnScreenSteeringWheel& steeringWheel(engine::SceneObject& parent) {
    engine::Image& rim = pad(parent, "Steering Wheel", kButton, {0.0f, 0.0f}, {30.0f, 30.0f},
                             {250.0f, 250.0f}, "DRAG TO STEER");
    auto& wheel = rim.sceneObject().addComponent<vehicle::OnScreenSteeringWheel>();
    engine::Image& knob = engine::createImage(rim.sceneObject(), "Knob", {1.0f, 0.8f, 0.25f, 0.9f});
    knob.raycastTarget = false;
    rectOf(knob).sizeDelta = {44.0f, 44.0f};
    wheel.knob = &rectOf(knob);
    wheel.knobRadius = 95.0f;
    return wheel;
}

engine::Button& actionButton(engine::SceneObject& parent, const std::string& name, vec2 offset,
                             const std::string& caption) {
    // The face and caption of the driving buttons, not the engine's plain grey.
    engine::Image& face = pad(parent, name, kButton, {1.0f, 1.0f}, offset, {92.0f, 48.0f}, caption);
    if (auto* label = face.transform().find("Text"))
        label->sceneObject().getComponent<engine::Text>()->fontSize = 17.0f;
    auto& button = face.sceneObject().addComponent<engine::Button>();
    button.targetGraphic = &face;
    return button;
}

}  // namespace

engine::Canvas& buildRaceControls() {
    engine::Canvas& canvas = engine::createCanvas("Controls Canvas");
    engine::SceneObject& root = canvas.sceneObject();
    auto& controls = root.addComponent<gameplay::MobileButtons>();

    const vec2 left(0.0f, 0.0f);
    const vec2 right(1.0f, 0.0f);
    // Neighbours in a row are spaced by their width plus 20: LEFT and RIGHT are 140 wide and 160
    // apart, GAS and BRAKE 130 wide and 150 apart. Offsets on the right side are negative because
    // they run inward from that edge.
    controls.leftButton = &pressButton(root, "Left Button", DriveControl::Left, kButton, left,
                                       {30.0f, 30.0f}, {140.0f, 140.0f}, "LEFT");
    controls.rightButton = &pressButton(root, "Right Button", DriveControl::Right, kButton, left,
                                        {190.0f, 30.0f}, {140.0f, 140.0f}, "RIGHT");
    controls.steeringWheel = &steeringWheel(root);
    controls.gasButton = &pressButton(root, "Gas Button", DriveControl::Throttle, kThrottle, right,
                                      {-30.0f, 30.0f}, {130.0f, 180.0f}, "GAS");
    controls.brakeButton = &pressButton(root, "Brake Button", DriveControl::Brake, kBrake, right,
                                        {-180.0f, 30.0f}, {130.0f, 130.0f}, "BRAKE");
    controls.NOSButton = &pressButton(root, "Boost Button", DriveControl::Boost, kBoost, right,
                                      {-30.0f, 230.0f}, {130.0f, 80.0f}, "BOOST");
    controls.handbrakeButton =
        &pressButton(root, "Handbrake Button", DriveControl::Handbrake, kButton, right,
                     {-180.0f, 180.0f}, {130.0f, 80.0f}, "HANDBRAKE");
    auto& lights = pressButton(root, "Headlights Button", DriveControl::Headlights, kButton, right,
                               {-330.0f, 30.0f}, {100.0f, 70.0f}, "LIGHTS");
    // The only press button built here that is switched to toggling; the others keep the
    // component's default.
    lights.toggles = true;
    controls.headLightsButton = &lights;

    // The click handlers keep a Ref and test it at each click, so an empty one makes the click do
    // nothing.
    const engine::Ref<gameplay::MobileButtons> surface = &controls;
    actionButton(root, "Pause Button", {-24.0f, -24.0f}, "PAUSE").onClick.subscribe([surface] {
        if (surface)
            surface->Pause();
    });
    // Placed 102 units left of the pause button, which is 92 wide, leaving a gap of 10.
    actionButton(root, "Camera Button", {-126.0f, -24.0f}, "CAMERA").onClick.subscribe([surface] {
        if (surface)
            surface->ChangeCamera();
    });
    return canvas;
}

}  // namespace content
