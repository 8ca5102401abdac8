/*
 * Drives a joystick, a slider, a text field and a toggle with pointers, keys and typed text, then
 * checks their values, the parts they move and the events they raise. A test adds the widget to an
 * element, links its moving part where it has one, and runs frames through the fixture's helpers.
 * Listeners in the slider and text fixtures write down the reported values, so a missing or extra
 * event fails a test just as a wrong value does.
 */
#include "UiFixture.h"

#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"

#include <cmath>

namespace {

using lp::Vec2;

struct DragCase {
    const char* what;
    Vec2 screen;
    Vec2 by; // pixels from the press
    Vec2 expected;
};
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.what;
}

class JoystickDrag : public UiTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, GivesValuesFromTheDrag) {
    const DragCase& c = GetParam();
    engine.input().set_screen_size(c.screen);
    lp::Entity* e = picture(
        "Stick", nullptr, {.anchor_min = {0, 0}, .anchor_max = {0, 0}, .pivot = {0, 0}, .size = {300, 300}});
    lp::Entity* knob = element("Knob", e);
    auto* stick = e->add<lp::Joystick>();
    stick->knob = knob; // radius 90
    Vec2 start = lp::ui::screen_rect_of(*e).center();
    down(1, start);
    move(1, start + c.by);
    EXPECT_NEAR(stick->horizontal(), c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(stick->vertical(), c.expected.y, 1e-4) << c.what;
    // The knob moves in canvas units, not pixels: at value 0.5 it stands at 45, also on the
    // 2560x1440 screen where the finger travelled 90 pixels.
    EXPECT_NEAR(knob->get<lp::RectTransform>()->anchored_position.x, c.expected.x * 90, 1e-3) << c.what;
    up(1, start + c.by);
    EXPECT_EQ(stick->value(), Vec2(0)) << c.what;
    EXPECT_FALSE(stick->held());
}

// The value is the drag divided by radius times screen scale: 45 / 90 = 0.5, and on the
// double-size screen 90 / 180 = 0.5. The drag (300, -400) is 500 long, so it is cut to length 1 in
// the same direction, (0.6, -0.8). A drag of 3 would give about 0.033, which the dead zone turns
// into 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDrag,
    ::testing::Values(DragCase{"half right", {1280, 720}, {45, 0}, {0.5f, 0}},
                      DragCase{"full up", {1280, 720}, {0, 90}, {0, 1}},
                      DragCase{"beyond the rim stays on it", {1280, 720}, {300, -400}, {0.6f, -0.8f}},
                      DragCase{"inside the dead zone", {1280, 720}, {3, 0}, {0, 0}},
                      DragCase{"a bigger screen needs a longer drag", {2560, 1440}, {90, 0}, {0.5f, 0}}));

TEST_F(UiTest, JoystickFallsBackToTheKeysAndIgnoresOtherFingers) {
    lp::Entity* e = picture("Stick", nullptr, {.size = {300, 300}});
    auto* stick = e->add<lp::Joystick>();
    engine.input().key_down("D");
    frame();
    EXPECT_EQ(stick->value(), Vec2(1, 0));
    down(5, {640, 360});
    EXPECT_EQ(stick->value(), Vec2(0)); // the finger rules while it is down
    // Finger 6 is 140 above the centre, past the radius, and would give (0, 1) if the stick
    // followed it. Calling the handler directly skips the hit test, so the stick's own check of
    // the pointer id is what counts.
    lp::PointerEvent other{6, {640, 500}, {}, 0};
    stick->on_pointer_drag(other);
    EXPECT_EQ(stick->value(), Vec2(0));
}

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        lp::Entity* e = picture("Volume", nullptr, {.size = {200, 20}}); // x 540..740
        fill = element("Fill", e);
        slider = e->add<lp::Slider>();
        slider->fill = fill;
        // 200 pixels of width for a range of 10 make 20 pixels worth 1.
        slider->max_value = 10;
        // std::get throws when the value holds another type, so an event that does not carry a
        // float fails the test.
        slider->on_value_changed.add_listener(
            [this](const lp::Value& v) { seen.push_back(std::get<float>(v)); });
    }
    lp::Slider* slider = nullptr;
    lp::Entity* fill = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, SettingTheValueRaisesItsChangeList) {
    slider->set_value(4);
    slider->set_value(4); // no change, no event
    // The value is held at the maximum and the event carries the 10 that was stored, not the 25
    // asked for. After set_max(5) the fill is 5 / 5, a full bar.
    slider->set_value(25);
    slider->set_max(5); // the value moves down with the maximum
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 5}));
    EXPECT_FLOAT_EQ(fill->get<lp::RectTransform>()->anchor_max.x, 1.0f);
    // NaN compares false with both limits, so a plain range check would let it through; the slider
    // stores 0 instead.
    slider->set_value(std::nanf(""));
    EXPECT_EQ(slider->value, 0);
}

TEST_F(SliderTest, DraggingMovesTheValueWholeNumbersRound) {
    slider->whole_numbers = true;
    down(1, {600, 360}); // 0.3 along
    EXPECT_EQ(slider->value, 3);
    // (720 - 540) / 200 = 0.9, times 10 is 9. At x = 900 the fraction would be 1.8 and is held at
    // 1, and the release there raises no further event.
    move(1, {720, 360});
    EXPECT_EQ(slider->value, 9);
    move(1, {900, 360}); // past the end
    up(1, {900, 360});
    EXPECT_EQ(seen, (std::vector<float>{3, 9, 10}));
    EXPECT_FLOAT_EQ(fill->get<lp::RectTransform>()->anchor_max.x, 1.0f);
}

class TextInputTest : public UiTest {
protected:
    void SetUp() override {
        lp::Entity* e = element("Name", nullptr, {.size = {300, 40}});
        field = e->add<lp::TextInput>();
        field->character_limit = 5;
        field->on_changed.add_listener(
            [this](const lp::Value& v) { changes.push_back(std::get<std::string>(v)); });
        field->on_submit.add_listener([this](const lp::Value& v) { submitted = std::get<std::string>(v); });
    }
    void type(const std::string& s) {
        engine.input().text_typed(s);
        frame();
    }
    lp::TextInput* field = nullptr;
    std::vector<std::string> changes;
    std::string submitted;
};

TEST_F(TextInputTest, TypesOnlyWhileFocused) {
    type("abc");
    EXPECT_EQ(field->text, "");
    tap(1, {640, 360});
    EXPECT_TRUE(field->focused());
    // The change event carries the whole text, not just the added part, so the two inputs report
    // "Bu" and then "Budi".
    type("Bu");
    type("di");
    EXPECT_EQ(field->text, "Budi");
    tap(1, {100, 100}); // a press elsewhere takes the focus away
    EXPECT_FALSE(field->focused());
    type("x");
    EXPECT_EQ(changes, (std::vector<std::string>{"Bu", "Budi"}));
}

TEST_F(TextInputTest, KeepsWholeCharactersWithinTheLimit) {
    field->focus();
    type("S\xC3\xA9\x07n\xFF!"); // é is one character; a bell and a broken byte are dropped
    EXPECT_EQ(field->text, "S\xC3\xA9n!");
    // The limit of 5 counts characters, not bytes. Four are in, so the first three-byte sign fits
    // and the second is left out whole.
    type("\xE2\x82\xAC\xE2\x82\xAC"); // only one more character fits
    EXPECT_EQ(field->text, "S\xC3\xA9n!\xE2\x82\xAC");
    // Backspaces queued in one frame all count: they remove the euro sign with its three bytes,
    // then "!" and "n".
    engine.input().text_backspace();
    engine.input().text_backspace();
    engine.input().text_backspace();
    frame();
    EXPECT_EQ(field->text, "S\xC3\xA9"); // é goes as one
    engine.input().text_submit();
    frame();
    EXPECT_EQ(submitted, "S\xC3\xA9");
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
    lp::Entity* e = picture("Music", nullptr);
    lp::Entity* mark = element("Mark", e);
    auto* t = e->add<lp::Toggle>();
    t->checkmark = mark;
    // The toggle starts off, so this tap turns it on. The mark is shown by making its entity
    // active, and the second tap hides it again.
    tap(1, {640, 360});
    EXPECT_TRUE(t->is_on);
    EXPECT_TRUE(mark->active_self());
    tap(1, {640, 360});
    EXPECT_FALSE(mark->active_self());
}

} // namespace
