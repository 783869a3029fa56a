/*
 * Feeds hand-built SDL events and injected input to an Input and checks what a game would read
 * back. An event goes through SdlInput::HandleEvent, which passes it on to the Input it was built
 * with, while KeyboardKey and the Inject calls reach the Input directly. A frame is BeginFrame,
 * then the events, then Update, and that order matters: presses, releases and movement belong to
 * one frame, and Update moves the smoothed axes by the frame's time. The last fixture takes its
 * events from SDL's own queue through a virtual controller.
 */
#include "platform/input/input.hpp"
#include "platform/input/sdl_input.h"

#include <initializer_list>
#include <stdexcept>

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace engine {
namespace {

// SDL reports auto-repeat as further SDL_KEYDOWN events with a nonzero repeat field, so that field
// is what separates a held key from a new press.
SDL_Event KeyEvent(SDL_Keycode key, bool down, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// Positions are in SDL's window coordinates, with y growing downwards. Passing SDL_TOUCH_MOUSEID
// as which marks the event as one SDL made up from a finger.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, so
// the expected pixels in the tests depend on the screen size.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The value spans -32768 to 32767, and SDL counts a stick pushed up as negative y.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event PadRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

SDL_Event Window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

class InputTest : public ::testing::Test {
  protected:
    // One frame with these events, as the app's loop runs it.
    void Frame(std::initializer_list<SDL_Event> events = {}, float dt = 0.1f) {
        input.BeginFrame();
        for (const SDL_Event& e : events) sdl.HandleEvent(e);
        input.Update(dt);
    }
    Input input;
    // Built from input, so it has to be declared after it; members are created in this order and
    // destroyed in reverse.
    SdlInput sdl{input};
};

TEST_F(InputTest, KeysArePressedHeldAndReleased) {
    Frame({KeyEvent(SDLK_j, true)});
    EXPECT_TRUE(input.GetKeyDown(Key::J));
    EXPECT_TRUE(input.GetKey(Key::J));
    Frame({KeyEvent(SDLK_j, true, 1)});  // auto-repeat is not a new press
    EXPECT_FALSE(input.GetKeyDown(Key::J));
    EXPECT_TRUE(input.GetKey("J"));
    Frame({KeyEvent(SDLK_j, false)});
    EXPECT_TRUE(input.GetKeyUp(Key::J));
    EXPECT_FALSE(input.GetKey(Key::J));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::J));

    // A tap inside one frame is seen as both press and release.
    Frame({KeyEvent(SDLK_SPACE, true), KeyEvent(SDLK_SPACE, false)});
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));

    // An unmapped key code in the same frame must not disturb the mapped one, and an unknown key
    // name reads as not held instead of throwing, unlike an unknown axis name.
    Frame({KeyEvent(SDLK_LEFT, true), KeyEvent(SDLK_UNKNOWN, true)});
    EXPECT_TRUE(input.GetKey("Left"));
    EXPECT_FALSE(input.GetKey("No Such Key"));
}

TEST_F(InputTest, KeyHeldByTwoSourcesIsReleasedByTheLast) {
    Frame({KeyEvent(SDLK_k, true)});
    // K is now held twice, by the keyboard and by injection. The keyboard's release alone must
    // neither end the hold nor report a key-up.
    input.InjectKey(Key::K, true);
    Frame({KeyEvent(SDLK_k, false)});
    EXPECT_TRUE(input.GetKey(Key::K));
    EXPECT_FALSE(input.GetKeyUp(Key::K));
    input.InjectKey(Key::K, false);
    // No new frame has begun since the injected release, so an injection has to show at once and
    // not wait for the next BeginFrame.
    EXPECT_TRUE(input.GetKeyUp(Key::K));
}

TEST_F(InputTest, RawAxesFollowArrowsAndWasd) {
    struct Case {
        std::initializer_list<engine::Key> held;
        float horizontal, vertical;
    } cases[] = {
        {{Key::D}, 1, 0},           {{Key::Left}, -1, 0},     {{Key::W}, 0, 1},
        {{Key::Down}, 0, -1},       {{Key::A, Key::D}, 0, 0}, {{Key::Right, Key::Up}, 1, 1},
        {{Key::A, Key::S}, -1, -1},
    };
    for (const Case& c : cases) {
        // A new Input for each case keeps keys held by the previous row out of the sum. Raw axes
        // need no elapsed time, so a step of 0 is enough; A and D together give -1 + 1 = 0, and
        // Right with Up stays (1, 1) without being scaled to unit length.
        Input fresh;
        fresh.BeginFrame();
        for (engine::Key k : c.held) fresh.KeyboardKey(k, true);
        fresh.Update(0.0f);
        EXPECT_EQ(fresh.GetAxisRaw(InputAxis::Horizontal), c.horizontal);
        EXPECT_EQ(fresh.GetAxisRaw("Vertical"), c.vertical);
    }
}

TEST_F(InputTest, SmoothedAxisRampsSnapsAndFallsBack) {
    Frame({KeyEvent(SDLK_d, true)});  // sensitivity 3 per second, 0.1 s frames
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5f);
    // The first frame gave 3 * 0.1 = 0.3; five more would reach 1.8, so the value must stop at 1.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(InputAxis::Horizontal), 1.0f);
    Frame({KeyEvent(SDLK_d, false)});  // gravity 3 per second
    EXPECT_NEAR(input.GetAxis(InputAxis::Horizontal), 0.7f, 1e-5f);
    // From 0.7 the axis is first set to 0 and then moves 0.3 towards A, giving -0.3. Without the
    // snap it would still be at 0.4.
    Frame({KeyEvent(SDLK_a, true)});  // the opposite key snaps through 0 first
    EXPECT_NEAR(input.GetAxis(InputAxis::Horizontal), -0.3f, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), -1.0f);

    AxisSettings instant;
    instant.sensitivity = 1000.0f;
    input.SetAxisSettings(InputAxis::Horizontal, instant);
    // A is still held, and one frame could now move the axis by 1000 * 0.1 = 100, so it goes from
    // -0.3 straight to the limit of -1.
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(InputAxis::Horizontal), -1.0f);
}

TEST_F(InputTest, UnknownAxisNameIsAnError) {
    try {
        // The misspelling is deliberate. The message has to repeat the bad name so that a typing
        // error in game code can be found.
        input.GetAxis("Horizonal");
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Horizonal"), std::string::npos);
    }
}

TEST_F(InputTest, InjectedAxisIsHeldAndCombinesWithKeys) {
    input.InjectAxis(InputAxis::Vertical, -0.5f);
    Frame();
    // A second frame without a new injection shows that the value stays until it is replaced; an
    // axis cleared by BeginFrame would read 0 here.
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(InputAxis::Vertical), -0.5f);  // analog: not smoothed
    EXPECT_FLOAT_EQ(input.GetAxisRaw(InputAxis::Vertical), -0.5f);
    Frame({KeyEvent(SDLK_w, true)});
    // The key's 1 has the larger magnitude than the injected -0.5, so it is taken whole; adding
    // the two would give 0.5.
    EXPECT_FLOAT_EQ(input.GetAxisRaw(InputAxis::Vertical), 1.0f);  // the stronger input wins
    input.InjectAxis(InputAxis::Vertical, 7.0f);
    EXPECT_FLOAT_EQ(input.GetAxis(InputAxis::Vertical), 1.0f);  // clamped
}

TEST_F(InputTest, LeftMouseButtonIsATouchThroughItsPhases) {
    Frame({MouseButton(true, 100, 50)});
    // Stops the test when there is no touch, because GetTouch throws for an index out of range.
    ASSERT_EQ(input.TouchCount(), 1);
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(t.isMouse);
    // SDL's y of 50 is measured from the top of a 720 pixel high screen, so it becomes 720 - 50 =
    // 670.
    EXPECT_EQ(t.position, glm::vec2(100, 670));  // bottom-left origin
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    Frame({MouseMotion(104, 40), MouseMotion(110, 40)});
    t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The two motions add up within the frame: x goes from 100 to 110, and y from 50 to 40 in
    // SDL's terms, which is 10 upwards after the flip.
    EXPECT_EQ(t.deltaPosition, glm::vec2(10, 10));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));

    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0));

    Frame({MouseButton(false, 110, 40)});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // An ended touch stays listed for the frame in which it ended and is dropped when the next one
    // begins.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);

    // Other buttons and plain motion make no touch.
    Frame({MouseButton(true, 5, 5, SDL_BUTTON_RIGHT), MouseMotion(20, 30)});
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_EQ(input.MousePosition(), glm::vec2(20, 690));
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ClickInsideOneFrameShowsBeganThenEnded) {
    Frame({MouseButton(true, 10, 10), MouseButton(false, 12, 10)});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // A touch has one phase per frame, so the release that came with the press is held back until
    // this otherwise empty frame. Without that, a game looking for Began would miss quick clicks.
    // Keys differ: a tap shows both its edges in one frame.
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, HighDpiMousePositionsAreInDrawablePixels) {
    // The first size is in drawable pixels, the second in window units, so a mouse position is
    // doubled here: (100, 50) becomes (200, 100), and the flip gives 1440 - 100 = 1340.
    input.SetScreenSize({2560, 1440}, {1280, 720});
    Frame({MouseMotion(100, 50)});
    EXPECT_EQ(input.MousePosition(), glm::vec2(200, 1340));
}

TEST_F(InputTest, FingersGetTheLowestFreeIds) {
    Frame({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f)});
    ASSERT_EQ(input.TouchCount(), 2);
    // SDL's finger 77 is known to the game as id 0. On the 1280 by 720 screen, x is 0.25 * 1280 =
    // 320 and y is 720 - 0.25 * 720 = 540.
    EXPECT_EQ(input.FindTouch(0)->position, glm::vec2(320, 540));
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(640, 360));

    Frame({Finger(SDL_FINGERUP, 77, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 78, 0.5f, 0.4f)});
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
    // Moving from 0.5 to 0.4 in SDL's y is a tenth of 720 pixels upwards, so the delta is +72.
    EXPECT_NEAR(input.FindTouch(1)->deltaPosition.y, 72.0f, 1e-3f);

    Frame({Finger(SDL_FINGERDOWN, 79, 0.1f, 0.1f)});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);  // id 0 is free again
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SdlCopiesOfMouseAndFingersAreIgnored) {
    // SDL can mirror a mouse press as a finger and a finger as a mouse press. Counting both the
    // original and its copy would turn one press into two touches.
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
           MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, InjectedTouchesRunThroughTheSamePhases) {
    input.BeginFrame();
    // Injected positions already have a bottom-left origin, so 200 to 190 below is a delta of -10
    // with no flip. The caller's id 5 is translated to the lowest free id, as for SDL's fingers.
    input.InjectTouch(5, TouchPhase::Began, {300, 200});
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    input.BeginFrame();
    input.InjectTouch(5, TouchPhase::Moved, {310, 190});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10, -10));
    EXPECT_FALSE(input.GetTouch(0).isMouse);
    input.BeginFrame();
    // The empty position given with the cancel is not taken over; the touch keeps its last place,
    // as the final check shows.
    input.InjectTouch(5, TouchPhase::Canceled, {});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    input.InjectTouch(5, TouchPhase::Moved, {0, 0});  // no longer down: ignored
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(310, 190));
}

TEST_F(InputTest, ControllerSticksAndDpadDriveTheAxes) {
    Frame({PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767),
           PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768)});
    EXPECT_EQ(input.ControllerCount(), 1);
    EXPECT_FLOAT_EQ(input.GetAxisRaw(InputAxis::Horizontal), 1.0f);
    // Even the smoothed call gives the full value after one frame, since sticks, like injected
    // axes, are not ramped.
    EXPECT_FLOAT_EQ(input.GetAxis(InputAxis::Vertical), 1.0f);  // stick up is positive

    const Sint16 inDeadZone = 4000;  // about 0.12
    const Sint16 part = 19660;       // about 0.6
    Frame({PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, inDeadZone),
           PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, part)});
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), 0.0f);
    // The 0.19 dead zone is cut off and the rest stretched back to 0..1, so 0.6 becomes 0.41 /
    // 0.81, about 0.506, and the axis does not jump at the edge of the zone. GetControllerAxis
    // below skips this and keeps SDL's sign.
    EXPECT_NEAR(input.GetAxisRaw(InputAxis::Vertical), -(0.6f - 0.19f) / 0.81f, 1e-3f);
    EXPECT_NEAR(input.GetControllerAxis(GamepadAxis::LeftY), 0.6f, 1e-3f);

    Frame({PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 0),
           PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)});
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), -1.0f);
    EXPECT_NEAR(input.GetAxis(InputAxis::Horizontal), -0.3f, 1e-5f);  // smoothed like keys
    EXPECT_TRUE(input.GetControllerButtonDown(GamepadButton::DpadLeft));
}

TEST_F(InputTest, BoundControllerButtonActsAsKeyUntilReleasedOrUnplugged) {
    input.BindControllerButton(GamepadButton::A, Key::Space);
    Frame(
        {PadButton(1, SDL_CONTROLLER_BUTTON_A, true), PadButton(2, SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    Frame({PadButton(1, SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_TRUE(input.GetKey(Key::Space));  // the second pad still holds it
    // The stick is pushed and the pad removed within one frame. Removal has to release the bound
    // key and also forget the stick, or the axis would stay at 1 with no pad to reset it.
    Frame({PadAxis(2, SDL_CONTROLLER_AXIS_LEFTX, 32767), PadRemoved(2)});
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Horizontal), 0.0f);
    EXPECT_EQ(input.ControllerCount(), 1);
}

TEST_F(InputTest, FocusLossPausesReleasesAndResumes) {
    std::vector<bool> calls;
    input.SetPauseHandler([&](bool paused) { calls.push_back(paused); });
    Frame({KeyEvent(SDLK_w, true), MouseButton(true, 10, 10),
           PadButton(1, SDL_CONTROLLER_BUTTON_B, true)});
    // No key, mouse or pad release is sent: losing focus itself has to let go of everything, since
    // the real releases would go to another window.
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(calls, std::vector<bool>{true});  // once per change
    EXPECT_TRUE(input.ApplicationPaused());
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_EQ(input.GetAxisRaw(InputAxis::Vertical), 0.0f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetControllerButton(GamepadButton::B));

    Frame({Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(input.ApplicationPaused());

    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Frame({background});
    // The resume reaches the handler without a frame, and background and focus share one paused
    // state, so this adds exactly one more call.
    input.InjectFocus(true);
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

// A controller plugged in and out while the game runs, through SDL's own events: the virtual
// controller stands in for a real pad.
class ControllerHotPlug : public ::testing::Test {
  protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    }
    void TearDown() override {
        // Googletest runs TearDown after a skipped SetUp too, so the subsystem is quit only if it
        // was started.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // One frame of the app's loop with whatever SDL has queued.
    void Frame(Input& input, SdlInput& sdl) {
        input.BeginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) sdl.HandleEvent(event);
        input.Update(0.1f);
    }
};

TEST_F(ControllerHotPlug, PluggedPadDrivesTheAxesUntilUnplugged) {
    Input input;
    // Both objects are locals, so they are destroyed before TearDown quits the controller
    // subsystem.
    SdlInput sdl(input);
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Frame(input, sdl);
    ASSERT_EQ(input.ControllerCount(), 1) << "opened on its device-added event";
    // SDL finds a joystick by instance id only once it has been opened, so this lookup has to
    // follow the frame that handled the device-added event.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // The values set above become events when SDL_PollEvent updates the joysticks, so nothing can
    // be read before this frame.
    Frame(input, sdl);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(input.GetControllerButtonDown(GamepadButton::A));

    SDL_JoystickDetachVirtual(device);
    Frame(input, sdl);
    EXPECT_EQ(input.ControllerCount(), 0);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(input.GetControllerButton(GamepadButton::A));
}

}  // namespace
}  // namespace engine
