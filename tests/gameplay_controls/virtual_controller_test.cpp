// A game controller through SDL, as a player's pad reaches the race: SDL's
// virtual controller, its events delivered the way the window hands them on.

#include <SDL.h>

#include "controls_fixture.h"
#include "platform/engine/host/window_events.h"

namespace controls_test {
namespace {

class VirtualController : public ControlsFixture {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        deliverEvents();
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
        ASSERT_NE(joystick_, nullptr) << "opened by the input subsystem";
    }
    void TearDown() override {
        SDL_JoystickDetachVirtual(device_);
        deliverEvents();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void deliverEvents() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            engine::WindowEvents::dispatch(&e);
    }
    void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        deliverEvents();
    }
    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        deliverEvents();
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualController, TriggersStickAndButtonsDriveThroughTheOnScreenButtons) {
    EXPECT_EQ(in().gamepadCount(), 1);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    step(2);  // the buttons read the pad, then the controls read the buttons
    EXPECT_FLOAT_EQ(controls->gasButton->input(), 1.0f);
    EXPECT_FLOAT_EQ(car->gasInput, 1.0f);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f) << "stick right";

    setAxis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
    step(2);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f) << "stick left";

    setButton(SDL_CONTROLLER_BUTTON_A, true);
    runFor(0.5f);
    EXPECT_FLOAT_EQ(car->boostInput, 2.0f);
    setButton(SDL_CONTROLLER_BUTTON_A, false);
    // A virtual trigger's raw range is the full axis, released at its minimum.
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    runFor(0.5f);
    EXPECT_EQ(car->gasInput, 0.0f);
    EXPECT_NEAR(car->brakeInput, (0.5f - 0.15f) / 0.85f, 0.01f)
        << "half a trigger, past its dead zone";
}

}  // namespace
}  // namespace controls_test
