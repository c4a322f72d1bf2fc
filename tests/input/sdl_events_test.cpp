// The window's raw SDL events, as the windowed runner hands them over.

#include <SDL.h>

#include "platform/engine/host/screen.h"
#include "platform/engine/host/window_events.h"
#include "platform/engine/input.h"
#include "support/engine_fixture.h"

using engine::Key;

namespace {

// Sends hand-made SDL events along the route the window uses, then reads the result through the
// engine's input after a step.
class SdlEvents : public testing_support::EngineFixture {
  protected:
    engine::Input& in = engine::input();

    // Through the window's listener hook, as the runner delivers it.
    void deliver(SDL_Event e) { engine::WindowEvents::dispatch(&e); }

    SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
        // Zeroed first, so that fields left unset have a known value. Only the scancode is filled
        // in, not the layout's key symbol, so a lookup by symbol would find nothing.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(SdlEvents, KeysAreReadByPosition) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Scancodes name a place on the keyboard, so W stays in place on layouts that print another
    // letter there. The back button of a phone arrives as Escape.
    for (const Case& c :
         {Case{SDL_SCANCODE_W, Key::W}, Case{SDL_SCANCODE_0, Key::Alpha0},
          Case{SDL_SCANCODE_9, Key::Alpha9}, Case{SDL_SCANCODE_F12, Key::F12},
          Case{SDL_SCANCODE_KP_0, Key::Keypad0}, Case{SDL_SCANCODE_LEFT, Key::LeftArrow},
          Case{SDL_SCANCODE_RETURN, Key::Return}, Case{SDL_SCANCODE_AC_BACK, Key::Escape}}) {
        deliver(keyEvent(c.code, true));
        step();
        EXPECT_TRUE(in.keyDown(c.key)) << SDL_GetScancodeName(c.code);
        deliver(keyEvent(c.code, false));
        step();
        EXPECT_TRUE(in.keyUp(c.key)) << SDL_GetScancodeName(c.code);
    }
}

TEST_F(SdlEvents, KeyRepeatsAreNotNewPresses) {
    deliver(keyEvent(SDL_SCANCODE_SPACE, true));
    step();
    deliver(keyEvent(SDL_SCANCODE_SPACE, false));
    // Flagged as a repeat and delivered after the release: if it counted as a press, Space would
    // be down again.
    deliver(keyEvent(SDL_SCANCODE_SPACE, true, true));
    step();
    EXPECT_FALSE(in.keyDown(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));
}

TEST_F(SdlEvents, MouseCountsButTouchEmulatedMouseDoesNot) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL marks mouse events it makes up from touches with this id. Counting them would report one
    // finger twice, as touch and as mouse.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.x = 5;
    deliver(e);
    step();
    EXPECT_FALSE(in.mousePresent());

    e.button.which = 0;
    // No motion event is sent, so the position has to come from the button event itself.
    e.button.x = 30;
    e.button.y = 40;
    deliver(e);
    step();
    EXPECT_TRUE(in.mouseButtonDown(engine::MouseButton::Left));
    EXPECT_EQ(in.mousePosition(), glm::vec2(30, 40));
}

TEST_F(SdlEvents, FingersArriveInScreenPixelsWithSmallIds) {
    engine::Screen::setHeadlessSize(1000, 500);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any large number; the engine hands out small ones, here 0.
    e.tfinger.fingerId = 987654321;
    // SDL gives finger positions as fractions of the window: 0.25 * 1000 and 0.5 * 500 both make
    // 250.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    deliver(e);
    step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(250, 250));
    // The same event is reused, so the release carries the same SDL finger id and finds its touch.
    e.type = SDL_FINGERUP;
    deliver(e);
    step();
    EXPECT_EQ(in.touches()[0].phase, engine::TouchPhase::Ended);
    // The size is static and would otherwise carry over into later tests.
    engine::Screen::setHeadlessSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(SdlEvents, ControllerSticksPointUpAndButtonsMap) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    // SDL counts a stick pushed away as negative and the engine as positive, so -32767 becomes 1.
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32767;  // pushed away from the player
    deliver(e);
    // Only the axis and value change; the event type is still an axis motion, and both are applied
    // by the one step.
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 32767;
    deliver(e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    deliver(b);
    step();
    EXPECT_FLOAT_EQ(in.gamepadAxis(engine::GamepadAxis::LeftY), 1.0f);
    EXPECT_FLOAT_EQ(in.gamepadAxis(engine::GamepadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_TRUE(in.gamepadButtonDown(engine::GamepadButton::Start));
}

TEST_F(SdlEvents, LosingFocusReleasesHeldKeys) {
    deliver(keyEvent(SDL_SCANCODE_D, true));
    step();
    // Once the focus is gone the key's release may go to another window, so the loss itself has to
    // let go of D.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    deliver(e);
    step();
    EXPECT_TRUE(in.keyUp(Key::D));
    EXPECT_FALSE(in.key(Key::D));
}

// A window opens SDL's controller subsystem after Input exists and closes it
// before Input goes: the pads it reports come and go with it.
TEST_F(SdlEvents, ControllersFollowTheSubsystemThatReportsThem) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // A virtual pad needs no hardware. The call returns a device index, or a negative number on
    // failure.
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Event e;
    // SDL announces the new pad through its own queue, so the queue is drained into the listener
    // before counting.
    while (SDL_PollEvent(&e))
        deliver(e);
    EXPECT_EQ(in.gamepadCount(), 1);

    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // closes the pad behind Input's back
    // No step follows: after an unrelated key event the count must already be 0, without using the
    // closed pad.
    deliver(keyEvent(SDL_SCANCODE_A, true));
    EXPECT_EQ(in.gamepadCount(), 0);
}

}  // namespace
