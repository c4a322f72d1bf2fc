#pragma once
// The input subsystem: keyboard, mouse, touch, game controllers and the
// accelerometer, as seen by the current frame. Whatever happened since the
// last frame is applied at the start of the next one, so every component sees
// the same state for a whole frame.
//
// Input arrives from the window's SDL events (the subsystem listens to the
// window on its own) or from code: tests and the autopilot call the
// simulate* methods, which take the same path as the window's events.
// Positions are screen pixels with the origin at the top left, y down.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/input/axis.h"
#include "platform/engine/input/button_states.h"
#include "platform/engine/input/keys.h"
#include "platform/engine/input/touches.h"

namespace engine {

class SdlInputBridge;

// What the UI follows: the mouse with its left button, or one finger.
struct Pointer {
    static constexpr int kMouse = -1;
    int id = kMouse;  // kMouse or the finger's id
    glm::vec2 position{0.0f};
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    bool isTouch() const { return id != kMouse; }
};

class Input final : public Subsystem {
  public:
    Input();
    ~Input() override;

    // ---- keys
    bool key(Key key) const { return open() && keys_.held(index(key)); }
    bool keyDown(Key key) const { return open() && keys_.down(index(key)); }
    bool keyUp(Key key) const { return open() && keys_.up(index(key)); }
    bool anyKey() const { return open() && keys_.anyHeld(); }
    bool anyKeyDown() const { return open() && keys_.anyDown(); }
    // Escape on a desktop, the back key on a phone.
    bool backKeyDown() const { return keyDown(Key::Escape); }

    // ---- axes: "Horizontal" (arrows, A/D, left stick x) and "Vertical"
    // (arrows, W/S, left stick y) exist from the start. An unknown name logs
    // one line and reads 0.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    // Adds an axis or replaces the one of the same name.
    void defineAxis(AxisSettings settings);

    // ---- mouse
    // False until the mouse has moved or clicked in the window.
    bool mousePresent() const { return mousePresent_; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool mouseButton(MouseButton b) const { return open() && mouseButtons_.held(index(b)); }
    bool mouseButtonDown(MouseButton b) const { return open() && mouseButtons_.down(index(b)); }
    bool mouseButtonUp(MouseButton b) const { return open() && mouseButtons_.up(index(b)); }
    // Wheel movement this frame; y is away from the user.
    glm::vec2 mouseScrollDelta() const { return open() ? scroll_ : glm::vec2(0.0f); }

    // ---- touch
    const std::vector<Touch>& touches() const { return open() ? touches_.touches() : kNoTouches; }
    int touchCount() const { return static_cast<int>(touches().size()); }
    // The mouse (once present) and every touch.
    std::vector<Pointer> pointers() const;

    // ---- game controllers (all connected ones count as one)
    int gamepadCount() const { return gamepadCount_; }
    bool gamepadButton(GamepadButton b) const { return open() && padButtons_.held(index(b)); }
    bool gamepadButtonDown(GamepadButton b) const { return open() && padButtons_.down(index(b)); }
    bool gamepadButtonUp(GamepadButton b) const { return open() && padButtons_.up(index(b)); }
    float gamepadAxis(GamepadAxis a) const { return open() ? padAxes_[index(a)] : 0.0f; }

    // ---- accelerometer, in g; a phone lying flat on its back reads (0, 0, -1)
    // and tilting its right edge down gives positive x. Without a sensor it is
    // made from the "Horizontal" and "Vertical" axes, so a gamepad stick or
    // the keys tilt it.
    glm::vec3 acceleration() const;
    bool hasAccelerometer() const { return sensorReading_.has_value(); }
    // ---- gyroscope: rad/s about the phone's x, y, z (right-handed, z out of
    // the screen); zero without one.
    glm::vec3 rotationRate() const {
        return open() && gyroReading_ ? *gyroReading_ : glm::vec3(0.0f);
    }
    bool hasGyroscope() const { return gyroReading_.has_value(); }

    // ---- holding input back from the game
    // While a full-screen overlay (an ad) is up, the game behind it reads no
    // keys, buttons, axes, pointers, touches or tilt. The overlay itself reads
    // through readPastHold.
    void setOnHold(bool onHold) { onHold_ = onHold; }
    bool onHold() const { return onHold_; }
    template <class Read>
    auto readPastHold(Read read) const {
        const bool wasOnHold = onHold_;
        onHold_ = false;
        auto value = read(*this);
        onHold_ = wasOnHold;
        return value;
    }

    // ---- feeding input (window events, tests, the autopilot)
    void simulateKey(Key key, bool down) {
        if (key != Key::Unknown)
            keys_.set(index(key), down);
    }
    void simulateMouseMove(glm::vec2 pixels);
    void simulateMouseButton(MouseButton button, bool down);
    void simulateMouseScroll(glm::vec2 delta) { pendingScroll_ += delta; }
    // Began puts a finger down, Moved moves it, Ended lifts it.
    void simulateTouch(int fingerId, glm::vec2 pixels, TouchPhase phase);
    void simulateGamepadButton(GamepadButton b, bool down) { padButtons_.set(index(b), down); }
    void simulateGamepadAxis(GamepadAxis a, float value);
    // A reading of a real accelerometer; from then on it replaces the
    // simulated one.
    void simulateAcceleration(glm::vec3 g) { sensorReading_ = g; }
    void simulateRotationRate(glm::vec3 radiansPerSecond) { gyroReading_ = radiansPerSecond; }
    // Lets go of every key, button and finger (the window lost focus).
    void releaseAll();
    // One SDL_Event, passed as `const SDL_Event*`.
    void handleSdlEvent(const void* sdlEvent);

    void frameBegin() override;

  private:
    friend class SdlInputBridge;
    template <class Control>
    static constexpr std::size_t index(Control control) {
        return controlIndex(control);
    }
    const AxisState* findAxis(std::string_view name) const;
    bool open() const { return !onHold_; }
    static const std::vector<Touch> kNoTouches;
    int keysFor(const AxisSettings& axis) const;

    ButtonStates<controlIndex(Key::Count)> keys_;
    ButtonStates<controlIndex(MouseButton::Count)> mouseButtons_;
    ButtonStates<controlIndex(GamepadButton::Count)> padButtons_;
    float padAxes_[controlIndex(GamepadAxis::Count)] = {};
    TouchTracker touches_;
    std::vector<AxisState> axes_;
    mutable std::unordered_set<std::string> warnedAxes_;
    bool mousePresent_ = false;
    glm::vec2 rawMouse_{0.0f}, mousePosition_{0.0f};
    glm::vec2 pendingScroll_{0.0f}, scroll_{0.0f};
    int gamepadCount_ = 0;
    std::optional<glm::vec3> sensorReading_;
    std::optional<glm::vec3> gyroReading_;
    std::unique_ptr<SdlInputBridge> sdl_;
    mutable bool onHold_ = false;
};

// The current engine's input, created on first use.
Input& input();

}  // namespace engine
