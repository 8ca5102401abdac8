// Window events in, the engine's input out: what a player's keyboard, mouse, fingers
// and controller become, and that nothing stays held when the window loses focus.
#include "platform/core/Input.h"
#include "platform/window/InputTranslator.h"

#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = lp::WindowEvent::Kind;

// For events that carry nothing but their kind; the other fields keep their defaults.
lp::WindowEvent ev(Kind k) {
    lp::WindowEvent e;
    e.kind = k;
    return e;
}

// name is the engine's name for the key, such as "LeftShift", not a key code. repeat marks the
// presses a held key produces by itself.
lp::WindowEvent key(Kind k, const char* name, bool repeat = false) {
    lp::WindowEvent e;
    e.kind = k;
    e.key = name;
    e.repeat = repeat;
    return e;
}

// y counts from the top, as window events do. button 1 is the left mouse button; finger matters
// only for the finger events.
lp::WindowEvent at(Kind k, float x, float y, int button = 1, std::int64_t finger = 0) {
    lp::WindowEvent e;
    e.kind = k;
    e.x = x;
    e.y = y;
    e.button = button;
    e.finger = finger;
    return e;
}

// Axis events pass 0 for button, and button events leave axis and value at 0.
lp::WindowEvent pad(Kind k, int button, int axis = 0, float value = 0) {
    lp::WindowEvent e;
    e.kind = k;
    e.button = button;
    e.axis = axis;
    e.value = value;
    return e;
}

struct Fixture {
    lp::Input input;
    lp::InputTranslator tr;
    // The height is needed to flip y: a window y of 20 becomes 720 - 20 = 700 from the bottom.
    Fixture() { tr.set_screen_height(720); }
    // One call stands for one frame: the events are applied in order, then begin_frame() makes
    // them the state that the checks read. A second call therefore starts a new frame, in which
    // earlier presses are held but no longer new.
    void feed(const std::vector<lp::WindowEvent>& events) {
        for (const auto& e : events) tr.apply(e, input);
        input.begin_frame();
    }
};

} // namespace

TEST(InputTranslator, KeysAndControllerButtonsBecomeTheGamesKeys) {
    // held is the state of key after all events of the row were fed in a single frame.
    struct Case {
        const char* what;
        std::vector<lp::WindowEvent> events;
        const char* key;
        bool held;
    } cases[] = {
        {"a key press", {key(Kind::key_down, "LeftShift")}, "LeftShift", true},
        {"pressed and let go", {key(Kind::key_down, "J"), key(Kind::key_up, "J")}, "J", false},
        {"A jumps", {pad(Kind::controller_button_down, SDL_CONTROLLER_BUTTON_A)}, "Space", true},
        {"X attacks", {pad(Kind::controller_button_down, SDL_CONTROLLER_BUTTON_X)}, "J", true},
        {"B is the action button", {pad(Kind::controller_button_down, SDL_CONTROLLER_BUTTON_B)}, "E", true},
        {"left shoulder runs", {pad(Kind::controller_button_down, SDL_CONTROLLER_BUTTON_LEFTSHOULDER)}, "LeftShift", true},
        {"d-pad down is skill 3", {pad(Kind::controller_button_down, SDL_CONTROLLER_BUTTON_DPAD_DOWN)}, "3", true},
        {"start pauses", {pad(Kind::controller_button_down, SDL_CONTROLLER_BUTTON_START)}, "Escape", true},
        // Space held on the keyboard and on the pad: letting go of one keeps it held.
        {"two sources of one key",
         {key(Kind::key_down, "Space"), pad(Kind::controller_button_down, SDL_CONTROLLER_BUTTON_A),
          key(Kind::key_up, "Space")},
         "Space", true},
        {"focus lost lets go", {key(Kind::key_down, "W"), ev(Kind::focus_lost)}, "W", false},
    };
    for (const auto& c : cases) {
        // A fresh translator for each row, so a key left down by one can't make the next one pass.
        Fixture f;
        f.feed(c.events);
        EXPECT_EQ(f.input.key(c.key), c.held) << c.what;
    }
}

TEST(InputTranslator, AutoRepeatTypesButIsNoNewPress) {
    Fixture f;
    f.feed({key(Kind::key_down, "Backspace"), key(Kind::key_down, "Return")});
    EXPECT_TRUE(f.input.key_pressed("Backspace"));
    // The same keys again, now as repeats in a second frame: still held, but not pressed anew.
    f.feed({key(Kind::key_down, "Backspace", true), key(Kind::key_down, "Return", true)});
    EXPECT_FALSE(f.input.key_pressed("Backspace"));
    EXPECT_TRUE(f.input.key("Backspace"));
    // Only the edits of this second frame are expected in the list.
    const auto& edits = f.input.text_edits();
    ASSERT_EQ(edits.size(), 1u);  // the repeat's backspace; a repeated Return submits nothing
    EXPECT_EQ(edits[0].kind, lp::TextEdit::Kind::backspace);
}

TEST(InputTranslator, MouseIsPointerMinusOneWithYFromTheBottom) {
    Fixture f;
    // The window point (100, 20) must come out as (100, 700).
    f.feed({at(Kind::mouse_down, 100, 20)});
    const lp::Pointer* p = f.input.find_pointer(-1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed_this_frame);
    EXPECT_EQ(p->position, lp::Vec2(100, 700));
    f.feed({at(Kind::mouse_move, 130, 60), at(Kind::mouse_down, 5, 5, 3)});  // right button: not a finger
    // From (100, 700) to (130, 660): moving down the window lowers y. The right click at (5, 5)
    // neither moves the pointer nor adds one.
    EXPECT_EQ(f.input.find_pointer(-1)->delta, lp::Vec2(30, -40));
    EXPECT_EQ(f.input.pointers().size(), 1u);
    f.feed({at(Kind::mouse_up, 130, 60)});
    // The pointer must still be found in the frame of its release, or a game could never see the
    // flag.
    EXPECT_TRUE(f.input.find_pointer(-1)->released_this_frame);
}

TEST(InputTranslator, FingersGetTheSmallestFreeIdWhileDown) {
    Fixture f;
    // The system's finger ids are arbitrary numbers; the engine's ids follow the order of
    // touching, so 9001 becomes 0 and 42 becomes 1.
    f.feed({at(Kind::finger_down, 10, 10, 0, 9001), at(Kind::finger_down, 20, 20, 0, 42)});
    ASSERT_NE(f.input.find_pointer(0), nullptr);
    ASSERT_NE(f.input.find_pointer(1), nullptr);
    EXPECT_EQ(f.input.find_pointer(1)->position, lp::Vec2(20, 700));
    // Lifted in a frame of its own, so that id 0 is free again before the next finger lands.
    f.feed({at(Kind::finger_up, 10, 10, 0, 9001)});
    // Finger 42 keeps id 1 although a lower one became free; an id must not change while its
    // finger is down.
    f.feed({at(Kind::finger_down, 50, 50, 0, 7), at(Kind::finger_move, 25, 30, 0, 42)});
    EXPECT_TRUE(f.input.find_pointer(0)->pressed_this_frame) << "the freed id 0 is given out again";
    EXPECT_EQ(f.input.find_pointer(1)->position, lp::Vec2(25, 690));
    f.feed({at(Kind::finger_move, 1, 1, 0, 12345)});  // a finger we never saw go down
    // Only fingers 7 and 42 count. A move without a touch before it must not create a pointer.
    EXPECT_EQ(f.input.pointers().size(), 2u);
}

TEST(InputTranslator, LeftStickSteersTheAxesWithADeadZone) {
    Fixture f;
    // SDL reports a stick pushed up as a negative y, so -0.5 has to turn into +0.5 on "Vertical".
    f.feed({pad(Kind::controller_axis, 0, SDL_CONTROLLER_AXIS_LEFTX, 0.8f),
            pad(Kind::controller_axis, 0, SDL_CONTROLLER_AXIS_LEFTY, -0.5f)});
    EXPECT_FLOAT_EQ(f.input.axis("Horizontal"), 0.8f);
    EXPECT_FLOAT_EQ(f.input.axis("Vertical"), 0.5f) << "pushing the stick up walks forward";
    // 0.1 lies inside the dead zone and must read as exactly 0, while 0.8 above came through
    // unscaled.
    f.feed({pad(Kind::controller_axis, 0, SDL_CONTROLLER_AXIS_LEFTX, 0.1f)});
    EXPECT_FLOAT_EQ(f.input.axis("Horizontal"), 0.f);
    // "Vertical" was still at 0.5, since no later event touched that stick axis; losing focus has
    // to clear it.
    f.feed({ev(Kind::focus_lost)});
    EXPECT_FLOAT_EQ(f.input.axis("Vertical"), 0.f);
}

TEST(InputTranslator, FrontEndKeysAreReportedOnceAndResizeMovesTheFlip) {
    Fixture f;
    f.feed({key(Kind::key_down, "F12"), key(Kind::key_down, "F3")});
    EXPECT_TRUE(f.tr.take_screenshot_request());
    // Taking a request also clears it, so one key press can't produce a picture in every following
    // frame.
    EXPECT_FALSE(f.tr.take_screenshot_request());
    EXPECT_TRUE(f.tr.take_debug_toggle());
    lp::WindowEvent r = ev(Kind::resized);
    r.drawable_width = 800;
    r.drawable_height = 600;
    // The resize comes first in the same frame and must already apply to the click: y = 0 gives
    // 600 - 0 = 600, where the old height would give 720.
    f.feed({r, at(Kind::mouse_down, 0, 0)});
    EXPECT_EQ(f.input.screen_size(), lp::Vec2(800, 600));
    EXPECT_EQ(f.input.find_pointer(-1)->position, lp::Vec2(0, 600));
}
