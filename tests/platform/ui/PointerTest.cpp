/*
 * Sends pointer input through the engine and checks which element's handlers run, in what order
 * and with which pointer id. Results are read after a frame has run, which the fixture's down,
 * move and up take care of. Pad is the probe: it keeps its calls as short strings such as "down3",
 * so one comparison covers kind, id and order. The separate question of whether the UI holds a
 * pointer at all goes to pointer_over_ui.
 */
#include "UiFixture.h"

#include "platform/core/SceneEvent.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// Writes every pointer call it gets, with the pointer id.
class Pad : public lp::Behaviour {
public:
    std::vector<std::string> calls;
    void on_pointer_down(const lp::PointerEvent& e) override { note("down", e); }
    void on_pointer_up(const lp::PointerEvent& e) override { note("up", e); }
    void on_pointer_click(const lp::PointerEvent& e) override { note("click", e); }
    void on_pointer_drag(const lp::PointerEvent& e) override { note("drag", e); }
    void note(const char* what, const lp::PointerEvent& e) {
        calls.push_back(what + std::to_string(e.pointer_id));
    }
};

} // namespace

LP_BEHAVIOUR(Pad, lp::Behaviour) {}

namespace {

using Calls = std::vector<std::string>;

class Pointers : public UiTest {
protected:
    // A spans x 390 to 490 and B 790 to 890, both from y 310 to 410. So at_a and at_b are their
    // centres, and nowhere misses both.
    void SetUp() override {
        lp::Entity* a = picture("A", nullptr, {.position = {-200, 0}, .size = {100, 100}});
        lp::Entity* b = picture("B", nullptr, {.position = {200, 0}, .size = {100, 100}});
        pad_a = a->add<Pad>();
        pad_b = b->add<Pad>();
    }
    Pad* pad_a = nullptr;
    Pad* pad_b = nullptr;
    lp::Vec2 at_a{440, 360}, at_b{840, 360}, nowhere{640, 100};
};

TEST_F(Pointers, PressDragReleaseAndClickGoToThePressedElement) {
    down(-1, at_a);
    move(-1, at_a + lp::Vec2(10, 0));
    up(-1, at_a + lp::Vec2(10, 0));
    // The release is 10 pixels right of A's centre, still within its 50, so a click follows the
    // up.
    EXPECT_EQ(pad_a->calls, (Calls{"down-1", "drag-1", "up-1", "click-1"}));
    EXPECT_TRUE(pad_b->calls.empty());
}

TEST_F(Pointers, ReleasedElsewhereGivesUpButNoClick) {
    down(3, at_a);
    move(3, at_b); // dragging over B still talks to A
    up(3, at_b);
    EXPECT_EQ(pad_a->calls, (Calls{"down3", "drag3", "up3"}));
    EXPECT_TRUE(pad_b->calls.empty());
}

TEST_F(Pointers, TouchesAreFollowedByIdInAnyOrder) {
    // Both presses go in before a single frame, so only the ids can tell the two touches apart.
    engine.input().pointer_down(7, at_a);
    engine.input().pointer_down(2, at_b);
    frame();
    EXPECT_TRUE(lp::ui::pointer_over_ui(7));
    EXPECT_TRUE(lp::ui::pointer_over_ui(2));
    down(4, nowhere); // free screen: the game's camera drag, not the UI's
    EXPECT_FALSE(lp::ui::pointer_over_ui(4));
    up(7, at_a); // the first touch lifts first
    move(2, at_b + lp::Vec2(0, 5));
    up(2, at_b + lp::Vec2(0, 5));
    EXPECT_EQ(pad_a->calls, (Calls{"down7", "up7", "click7"}));
    EXPECT_EQ(pad_b->calls, (Calls{"down2", "drag2", "up2", "click2"}));
    frame();
    EXPECT_FALSE(lp::ui::pointer_over_ui(7)); // gone once let go
}

TEST_F(Pointers, TapWithinOneFrameStillClicks) {
    // Press and release reach the same frame. Looking only at the pointer's last state would show
    // no press at all, so both steps have to be played in order.
    engine.input().pointer_down(1, at_b);
    engine.input().pointer_up(1, at_b);
    frame();
    EXPECT_EQ(pad_b->calls, (Calls{"down1", "up1", "click1"}));
}

TEST_F(Pointers, ScriptedPointersAreNotHitTested) {
    engine.input().pointer_down(9, at_a, /*scripted=*/true);
    frame();
    // This release is not marked as scripted, but no element took the press, so none hears of the
    // release.
    engine.input().pointer_up(9, at_a);
    frame();
    EXPECT_TRUE(pad_a->calls.empty()); // the script talks to its element itself
}

TEST_F(Pointers, PanelsLockAndPassThroughAsTheirGroupSays) {
    auto* group = pad_a->entity().add<lp::CanvasGroup>();
    // A group that is not interactable still catches the pointer but passes no calls on to its
    // elements. Only turning blocks_pointer off as well lets the pointer through to the world.
    group->interactable = false;
    down(1, at_a);
    EXPECT_TRUE(lp::ui::pointer_over_ui(1)); // caught, so the world does not see it
    up(1, at_a);
    EXPECT_TRUE(pad_a->calls.empty());
    group->blocks_pointer = false;
    down(2, at_a);
    EXPECT_FALSE(lp::ui::pointer_over_ui(2));
}

TEST_F(Pointers, AButtonClickRunsItsListAndAHiddenOneDoesNot) {
    // The centre is at (640, 360 - 200) = (640, 160), the point pressed below.
    lp::Entity* e = picture("Buy", nullptr, {.position = {0, -200}});
    auto* button = e->add<lp::Button>();
    int clicks = 0;
    button->on_click.add_listener([&](const lp::Value&) { ++clicks; });
    tap(1, {640, 160});
    EXPECT_EQ(clicks, 1);
    button->set_interactable(false);
    tap(1, {640, 160});
    EXPECT_EQ(clicks, 1);
    button->set_interactable(true);
    down(1, {640, 160});
    EXPECT_TRUE(button->pressed);
    e->set_active(false); // hidden while held: no click on release
    up(1, {640, 160});
    EXPECT_EQ(clicks, 1);
}

} // namespace
