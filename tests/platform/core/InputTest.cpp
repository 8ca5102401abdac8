/*
 * Checks that a key press is counted once however frames and physics steps line up, and that
 * pointers and keys give the right state. The first test runs a whole engine with a counting
 * behaviour; the second drives an Input by hand, where begin_frame makes the queued events
 * visible.
 */
#include "Fixture.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

namespace {

// Counts how often a physics step and a frame saw Space pressed.
class KeyWatcher : public lp::Behaviour {
public:
    int fixed_presses = 0, frame_presses = 0;
    void on_fixed_update() override { fixed_presses += lp::input().key_pressed("Space"); }
    void on_update() override { frame_presses += lp::input().key_pressed("Space"); }
};

} // namespace

LP_BEHAVIOUR(KeyWatcher, lp::Behaviour) {}

namespace {

TEST(Input, APressIsSeenByOneFrameAndExactlyOnePhysicsStep) {
    lp::log::set_console(false);
    struct Case {
        float dt;  // 0.005: steps come only every fourth frame; 0.07: three steps in one frame
        int frames;
    };
    // At 0.005 s the press waits for the step in frame 4 and must not count again in frame 8; at
    // 0.07 s only one of the frame's three steps may count it. A new engine per case restarts both
    // counters.
    for (Case c : {Case{0.005f, 8}, Case{0.07f, 3}, Case{0.02f, 3}}) {
        lp::EngineOptions o;
        o.with_subsystems = false;
        lp::Engine engine(o);
        auto* w = engine.scene().create_entity("W")->add<KeyWatcher>();
        engine.input().key_down("Space");
        run_frames(engine, c.frames, c.dt);
        EXPECT_EQ(w->frame_presses, 1) << c.dt;
        EXPECT_EQ(w->fixed_presses, 1) << c.dt;
        EXPECT_TRUE(engine.input().key("Space"));
        engine.input().key_up("Space");
        engine.frame(c.dt);
        EXPECT_FALSE(engine.input().key("Space"));
    }
}

TEST(Input, PointersAreFoundByIdAndKeysMakeTheJoystick) {
    lp::Input in;
    in.pointer_down(7, {10, 10});
    in.pointer_down(3, {50, 50});
    in.begin_frame();
    in.pointer_up(7, {12, 10});
    in.pointer_move(3, {60, 55});
    in.begin_frame();
    ASSERT_NE(in.find_pointer(3), nullptr);
    // From (50, 50) to (60, 55).
    EXPECT_EQ(in.find_pointer(3)->delta, lp::Vec2(10, 5));
    EXPECT_TRUE(in.find_pointer(7)->released_this_frame);
    in.begin_frame();
    EXPECT_EQ(in.find_pointer(7), nullptr);  // gone the frame after its release
    in.key_down("W");
    in.key_down("D");
    in.begin_frame();
    // Two keys held together still give length 1, not 1.41, so each axis gets about 0.707.
    EXPECT_NEAR(glm::length(in.keyboard_joystick()), 1.0f, 1e-6);
    EXPECT_GT(in.axis("Horizontal"), 0.7f);
    // The override wins although W and D are still held.
    in.set_joystick_override(lp::Vec2(0, -1));
    EXPECT_EQ(in.keyboard_joystick(), lp::Vec2(0, -1));
}

} // namespace
