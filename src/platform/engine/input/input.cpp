/*
 * Gathers input between frames and publishes it once per frame. The simulate* calls write raw
 * state, frameBegin() latches keys, buttons, touches, mouse position and scroll and then advances
 * the axes, and the queries read the result. Controller axes and sensor readings are stored
 * directly, without a latch. While input is on hold, the state keeps updating but the gated
 * queries answer as if nothing were touched.
 */
#include "platform/engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/detail/sdl_input.h"
#include "platform/engine/log.h"

namespace engine {

// The two axes every scene can read: arrows or WASD, and the left stick.
Input::Input() : sdl_(std::make_unique<SdlInputBridge>(*this)) {
    axes_.emplace_back(AxisSettings{.name = "Horizontal",
                                    .positive = Key::RightArrow,
                                    .negative = Key::LeftArrow,
                                    .altPositive = Key::D,
                                    .altNegative = Key::A,
                                    .gamepadAxis = GamepadAxis::LeftX});
    axes_.emplace_back(AxisSettings{.name = "Vertical",
                                    .positive = Key::UpArrow,
                                    .negative = Key::DownArrow,
                                    .altPositive = Key::W,
                                    .altNegative = Key::S,
                                    .gamepadAxis = GamepadAxis::LeftY});
}

// Defined here because unique_ptr needs the complete SdlInputBridge to delete it, and the header
// only declares that class.
Input::~Input() = default;

void Input::frameBegin() {
    // The latches come before the axis loop, since keysFor() reads the latched keys; the other
    // order would make axes lag a frame behind.
    keys_.latch();
    mouseButtons_.latch();
    padButtons_.latch();
    touches_.latch();
    mousePosition_ = rawMouse_;
    scroll_ = std::exchange(pendingScroll_, glm::vec2(0.0f));

    const float seconds = Engine::current().clock().unscaledDeltaTime();
    for (AxisState& axis : axes_) {
        const auto& s = axis.settings();
        // On hold both the controller value and the keys read 0, so a key-driven axis falls back
        // to rest during the hold.
        const float pad = s.gamepadAxis ? gamepadAxis(*s.gamepadAxis) : 0.0f;
        axis.update(keysFor(s), pad, seconds);
    }
}

// Opposite keys cancel to 0, and D together with the right arrow still gives 1. Unassigned keys
// are Key::Unknown, which simulateKey() drops, so they never count as held.
int Input::keysFor(const AxisSettings& s) const {
    const bool positive = key(s.positive) || key(s.altPositive);
    const bool negative = key(s.negative) || key(s.altNegative);
    return static_cast<int>(positive) - static_cast<int>(negative);
}

// The result points into axes_, so it is good only until defineAxis() next changes that list.
const AxisState* Input::findAxis(std::string_view name) const {
    auto it = std::find_if(axes_.begin(), axes_.end(),
                           [&](const AxisState& a) { return a.settings().name == name; });
    if (it != axes_.end())
        return &*it;
    // The insertion succeeds only on the first miss of a name, which keeps a query made every
    // frame from flooding the log.
    if (warnedAxes_.emplace(name).second)
        log("Input: no axis named '" + std::string(name) + "'");
    return nullptr;
}

// touches() returns a reference, so the empty answer given on hold has to be an object that
// outlives the call.
const std::vector<Touch> Input::kNoTouches;

float Input::axis(std::string_view name) const {
    const AxisState* a = findAxis(name);
    return a && open() ? a->value() : 0.0f;
}

float Input::axisRaw(std::string_view name) const {
    const AxisState* a = findAxis(name);
    return a && open() ? a->rawValue() : 0.0f;
}

void Input::defineAxis(AxisSettings settings) {
    if (settings.name.empty())
        throw std::invalid_argument("Input::defineAxis: the axis needs a name");
    auto it = std::find_if(axes_.begin(), axes_.end(),
                           [&](const AxisState& a) { return a.settings().name == settings.name; });
    // A replaced axis starts again from rest, with its smoothed value at 0.
    if (it != axes_.end()) {
        *it = AxisState(std::move(settings));
    } else {
        axes_.emplace_back(std::move(settings));
    }
}

std::vector<Pointer> Input::pointers() const {
    std::vector<Pointer> all;
    if (!open())
        return all;
    if (mousePresent_) {
        all.push_back({Pointer::kMouse, mousePosition_, mouseButton(MouseButton::Left),
                       mouseButtonDown(MouseButton::Left), mouseButtonUp(MouseButton::Left)});
    }
    // An Ended touch is listed with held false and released true, so the reader still gets the
    // position of the release.
    for (const Touch& t : touches()) {
        all.push_back({t.fingerId, t.position, t.phase != TouchPhase::Ended,
                       t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended});
    }
    return all;
}

glm::vec3 Input::acceleration() const {
    if (!open())
        return {0.0f, 0.0f, -1.0f};
    if (sensorReading_)
        return *sensorReading_;
    // Tilt from the axes, keeping the length of gravity.
    const float x = std::clamp(axis("Horizontal"), -1.0f, 1.0f);
    const float y = std::clamp(axis("Vertical"), -1.0f, 1.0f);
    // For x = 0.6 and y = 0, z is -0.8. With both axes at 1 the sum would be -1, and the max keeps
    // the square root from giving NaN.
    return {x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
}

void Input::simulateMouseMove(glm::vec2 pixels) {
    rawMouse_ = pixels;
    mousePresent_ = true;
}

void Input::simulateMouseButton(MouseButton button, bool down) {
    mousePresent_ = true;
    mouseButtons_.set(index(button), down);
}

void Input::simulateTouch(int fingerId, glm::vec2 pixels, TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            touches_.down(fingerId, pixels);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            touches_.move(fingerId, pixels);
            break;
        case TouchPhase::Ended:
            touches_.up(fingerId, pixels);
            break;
    }
}

void Input::simulateGamepadAxis(GamepadAxis a, float value) {
    const bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
    // Triggers have no negative half, so their lower bound is 0.
    padAxes_[index(a)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

// Buttons are let go through set(), so whatever was down reports an up edge at the next latch.
// Mouse position, pending scroll and sensor readings stay as they are.
void Input::releaseAll() {
    keys_.releaseAll();
    mouseButtons_.releaseAll();
    padButtons_.releaseAll();
    touches_.cancelAll();
    std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
}

void Input::handleSdlEvent(const void* sdlEvent) {
    sdl_->handle(sdlEvent);
}

Input& input() {
    return Engine::current().subsystem<Input>();
}

}  // namespace engine
