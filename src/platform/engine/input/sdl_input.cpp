/*
 * Translates SDL events into Input's simulate* calls. The bridge registers with WindowEvents when
 * built, and each event then passes through handle(), which first brings the device list up to
 * date and then converts the event's ids, coordinates and units. Devices holds the SDL ids of open
 * controllers and sensors and the map from SDL fingers to small numbers. Controls without a
 * counterpart in Input are dropped.
 */
#include "platform/engine/input/detail/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/host/screen.h"
#include "platform/engine/host/window_events.h"
#include "platform/engine/input/input.h"

namespace engine {
namespace {

// Works only while both enumerations list the range in the same order without gaps: SDL_SCANCODE_D
// is 3 steps past A, and so is Key::D.
template <class Control>
Control offset(Control first, int steps) {
    return static_cast<Control>(static_cast<int>(first) + steps);
}

Key keyFor(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return offset(Key::A, code - SDL_SCANCODE_A);
    // SDL places 0 after 9, while Key has Alpha0 before Alpha1, so only 1 to 9 map as a range and
    // 0 is matched in the switch. The keypad digits are split for the same reason.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return offset(Key::Alpha1, code - SDL_SCANCODE_1);
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return offset(Key::F1, code - SDL_SCANCODE_F1);
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return offset(Key::Keypad1, code - SDL_SCANCODE_KP_1);
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_KP_0:
            return Key::Keypad0;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // the phone's back key
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS:
            return Key::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return Key::KeypadMinus;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        default:
            return Key::Unknown;
    }
}

// Extra buttons, such as the side buttons of a mouse, give nullopt and are ignored.
std::optional<MouseButton> mouseButtonFor(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// SDL numbers further buttons, such as paddles, after the D-pad; they have no entry in
// GamepadButton, so casting them would give a value outside it.
std::optional<GamepadButton> padButtonFor(Uint8 button) {
    if (button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        return std::nullopt;
    // Our order is SDL's for these fifteen.
    return static_cast<GamepadButton>(button);
}

std::optional<GamepadAxis> padAxisFor(Uint8 axis) {
    if (axis >= SDL_CONTROLLER_AXIS_MAX)
        return std::nullopt;
    // The cast relies on GamepadAxis keeping SDL's order: left x and y, right x and y, left
    // trigger, right trigger.
    return static_cast<GamepadAxis>(axis);
}

// SDL gives mouse positions in window points; at a DPI scale of 2, (100, 50) becomes (200, 100)
// drawable pixels.
glm::vec2 windowPixels(Sint32 x, Sint32 y) {
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * Screen::dpiScale();
}

}  // namespace

// Devices are kept by SDL instance id and looked up when used: closing the
// window shuts SDL's controller and sensor subsystems, which closes them
// behind our back, and a window opened later reports them anew.
struct SdlInputBridge::Devices {
    std::vector<SDL_JoystickID> pads;
    // -1 stands for no sensor, as SDL's instance ids are not negative.
    SDL_SensorID accelerometer = -1;
    SDL_SensorID gyroscope = -1;
    std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to ours (small, reused)

    // A device index is only a place in SDL's current list and shifts as devices come and go, so
    // the lasting instance id is stored. The duplicate check matters because SDL counts opens: a
    // controller found by the constructor's scan and announced again by an event would need two
    // closes.
    void openPad(int deviceIndex) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (id < 0 || std::find(pads.begin(), pads.end(), id) != pads.end())
            return;
        if (SDL_GameControllerOpen(deviceIndex))
            pads.push_back(id);
    }
    // SDL may have closed the controller already, so the lookup can fail; the id is forgotten
    // either way.
    void closePad(SDL_JoystickID id) {
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id))
            SDL_GameControllerClose(pad);
        std::erase(pads, id);
    }
    // Drops what SDL has closed, and opens the first accelerometer and
    // gyroscope once the sensor subsystem runs (SDL announces no sensors
    // already there).
    void refresh() {
        std::erase_if(pads,
                      [](SDL_JoystickID id) { return !SDL_GameControllerFromInstanceID(id); });
        if (!SDL_WasInit(SDL_INIT_SENSOR))
            return;
        openFirst(accelerometer, SDL_SENSOR_ACCEL);
        openFirst(gyroscope, SDL_SENSOR_GYRO);
    }
    static void openFirst(SDL_SensorID& id, SDL_SensorType type) {
        // A sensor that is still open is kept. An id of -1, or one SDL has since closed, finds
        // nothing and leads to a new search.
        if (SDL_SensorFromInstanceID(id))
            return;
        id = -1;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != type)
                continue;
            // If a sensor fails to open, the loop goes on to the next of that type; if none opens,
            // the id stays -1 and the next refresh() tries again.
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
                id = SDL_SensorGetInstanceID(sensor);
                return;
            }
        }
    }
    void closeAll() {
        // Loops over a copy because closePad() erases from pads.
        for (SDL_JoystickID id : std::vector<SDL_JoystickID>(pads))
            closePad(id);
        for (SDL_SensorID* id : {&accelerometer, &gyroscope}) {
            if (SDL_Sensor* sensor = SDL_SensorFromInstanceID(*id))
                SDL_SensorClose(sensor);
            *id = -1;
        }
    }
    // Picks the lowest number not in use: with fingers 0 and 1 down, lifting 0 makes the next
    // finger 0 again. A second down for a known finger keeps its number.
    int fingerDown(SDL_FingerID sdlId) {
        if (auto it = fingers.find(sdlId); it != fingers.end())
            return it->second;
        int ours = 0;
        while (std::any_of(fingers.begin(), fingers.end(),
                           [&](const auto& entry) { return entry.second == ours; })) {
            ++ours;
        }
        fingers[sdlId] = ours;
        return ours;
    }
    // Empty for a finger that was never seen going down, so handle() skips its motion and release.
    std::optional<int> finger(SDL_FingerID sdlId) const {
        auto it = fingers.find(sdlId);
        return it == fingers.end() ? std::nullopt : std::optional<int>(it->second);
    }
};

SdlInputBridge::SdlInputBridge(Input& input)
    : input_(input), devices_(std::make_unique<Devices>()) {
    // Controllers already there when the subsystem started send no "added"
    // event to a bridge made after it.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i))
                devices_->openPad(i);
        }
    }
    devices_->refresh();
    // This runs while Input is still being constructed; gamepadCount_ is declared before sdl_, so
    // it is already initialised and keeps the value written here.
    input_.gamepadCount_ = static_cast<int>(devices_->pads.size());
    // Registered last, once devices_ is ready for handle(). The listener captures this, so the
    // bridge must stay at its address until the destructor removes it.
    listenerToken_ = WindowEvents::addListener([this](const void* event) { handle(event); });
}

SdlInputBridge::~SdlInputBridge() {
    // Unregisters before closing the devices, so later dispatches no longer reach this object.
    WindowEvents::removeListener(listenerToken_);
    devices_->closeAll();
}

void SdlInputBridge::handle(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Runs for every event, so ids that SDL closed along with an earlier window are gone before
    // the event is handled and the count below is right.
    devices_->refresh();
    input_.gamepadCount_ = static_cast<int>(devices_->pads.size());
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // After releaseAll() a key still physically held counts as up, and its auto-repeat
            // would otherwise register as a new press.
            if (e.key.repeat)
                break;
            if (Key key = keyFor(e.key.keysym.scancode); key != Key::Unknown) {
                input_.simulateKey(key, e.type == SDL_KEYDOWN);
            }
            break;
        // Touches also arrive as mouse events; they count once, as touches.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input_.simulateMouseMove(windowPixels(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            // Moves the pointer first, so the press is seen at the place of the click even without
            // a motion event before it.
            input_.simulateMouseMove(windowPixels(e.button.x, e.button.y));
            if (auto button = mouseButtonFor(e.button.button)) {
                input_.simulateMouseButton(*button, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            {
                // SDL marks the wheel as flipped when the system reverses scrolling; negating it
                // restores the same direction for all users.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input_.simulateMouseScroll(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window, so they scale by the drawable size
            // and need no DPI factor: 0.5 on a 1280 wide screen is 640.
            const glm::vec2 pixels(e.tfinger.x * static_cast<float>(Screen::width()),
                                   e.tfinger.y * static_cast<float>(Screen::height()));
            if (e.type == SDL_FINGERDOWN) {
                input_.simulateTouch(devices_->fingerDown(e.tfinger.fingerId), pixels,
                                     TouchPhase::Began);
            } else if (auto id = devices_->finger(e.tfinger.fingerId)) {
                const bool up = e.type == SDL_FINGERUP;
                input_.simulateTouch(*id, pixels, up ? TouchPhase::Ended : TouchPhase::Moved);
                // Frees the number for the next finger; without this the map would grow with each
                // touch.
                if (up)
                    devices_->fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added controller SDL passes a device index here, but for a removed one an
            // instance id, which is why openPad() and closePad() take different arguments.
            devices_->openPad(e.cdevice.which);
            input_.gamepadCount_ = static_cast<int>(devices_->pads.size());
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            devices_->closePad(e.cdevice.which);
            input_.gamepadCount_ = static_cast<int>(devices_->pads.size());
            // All controllers share one set of buttons and axes, so it is cleared once the last is
            // gone; no release events would follow for what was held.
            if (devices_->pads.empty()) {
                input_.padButtons_.releaseAll();
                std::fill(std::begin(input_.padAxes_), std::end(input_.padAxes_), 0.0f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto button = padButtonFor(e.cbutton.button)) {
                input_.simulateGamepadButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto axis = padAxisFor(e.caxis.axis)) {
                // Full deflection, 32767, becomes 1. The lowest reading, -32768, lands just below
                // -1 and is clamped by simulateGamepadAxis().
                float value = static_cast<float>(e.caxis.value) / 32767.0f;
                // SDL's sticks point y down; ours point it up.
                if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY)
                    value = -value;
                input_.simulateGamepadAxis(*axis, value);
            }
            break;
        case SDL_SENSORUPDATE:
            if (e.sensor.which == devices_->accelerometer) {
                // SDL reports the push against gravity in m/s²; we report gravity in g.
                const float* d = e.sensor.data;
                // A phone lying flat reads about +9.81 on z in SDL; dividing by the negative
                // constant gives -1, the resting value that acceleration() also uses.
                input_.simulateAcceleration(glm::vec3(d[0], d[1], d[2]) / -SDL_STANDARD_GRAVITY);
            } else if (e.sensor.which == devices_->gyroscope) {
                // SDL already reports rad/s about the same axes, so the values pass through
                // unchanged.
                const float* d = e.sensor.data;
                input_.simulateRotationRate(glm::vec3(d[0], d[1], d[2]));
            }
            break;
        case SDL_WINDOWEVENT:
            // Once focus is gone, key releases go to another window, and without this the keys
            // would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input_.releaseAll();
            break;
        default:
            break;
    }
}

}  // namespace engine
