#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

// The demo scene read from the game's assets, pressed with a real (hit-tested) mouse.
TEST(UiDemoScene, ClickingThePressButtonChangesTheStatus) {
    lp::log::set_console(false);
    lp::Engine engine;
    lp::LoadErrors errors;
    ASSERT_TRUE(engine.load_scene_now("UiDemo", errors)) << (errors.empty() ? "" : errors.lines().front());
    engine.frame(1.0f / 60);
    lp::Entity* press = engine.scene().find_path("Canvas/Press");
    ASSERT_TRUE(press);
    // The caption on top is a plain label: the click goes through it to the button.
    lp::Vec2 at = lp::ui::screen_point(*press);
    engine.input().pointer_down(-1, at);
    engine.frame(1.0f / 60);
    engine.input().pointer_up(-1, at);
    engine.frame(1.0f / 60);
    EXPECT_EQ(engine.scene().find_path("Canvas/Status")->get<lp::Label>()->text, "Sudah ditekan");

    // Dragging the volume to its left end.
    lp::Entity* volume = engine.scene().find_path("Canvas/Volume");
    lp::Vec2 left = lp::ui::screen_point(*volume) - lp::Vec2(250, 0);
    engine.input().pointer_down(3, lp::ui::screen_point(*volume));
    engine.frame(1.0f / 60);
    engine.input().pointer_move(3, left);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(lp::ui::pointer_over_ui(3)); // still the slider's, though off it now
    EXPECT_EQ(volume->get<lp::Slider>()->value, 0);
}

} // namespace
