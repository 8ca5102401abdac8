/*
 * Checks key names, frame pacing and the opening, event translation and reopening of windows. The
 * pacing test runs on a hand-moved clock, so it costs no real time. The window tests choose SDL's
 * video driver through environment variables, which have to be set before Window::create is
 * called. Their EnvGuard is declared before the window, so the window closes first and the
 * variables are put back last.
 */
#include "platform/core/Log.h"
#include "platform/window/FrameLimiter.h"
#include "platform/window/KeyName.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
public:
    // A null value unsets the variable. The old value is copied into a std::string before the
    // change because the pointer from getenv may not survive a setenv, and nullopt records "was
    // unset" apart from "was empty".
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        // Undone newest first, so a name set twice ends on its oldest value: saved as unset, then
        // as "offscreen", it goes back to "offscreen" and then to unset.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::unique_ptr<lp::Window> offscreen_window(EnvGuard& env, int w = 320, int h = 200) {
    env.set("SDL_VIDEODRIVER", "offscreen");
    lp::WindowOptions o;
    o.width = w;
    o.height = h;
    o.target_fps = 0;
    return lp::Window::create(o);
}

} // namespace

TEST(KeyName, SdlNamesLoseTheirSpaces) {
    struct Case {
        int key;
        const char* name;
    } cases[] = {{SDLK_LSHIFT, "LeftShift"}, {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_a, "A"},
                 {SDLK_1, "1"},           {SDLK_F11, "F11"},       {SDLK_LEFT, "Left"},     {SDLK_RCTRL, "RightCtrl"}};
    // SDL's own name for SDLK_LSHIFT is "Left Shift", and its letter names are upper case, hence
    // "A" for SDLK_a.
    for (const auto& c : cases) EXPECT_EQ(lp::key_name(c.key), c.name);
    EXPECT_EQ(lp::key_name_without_spaces("Keypad Enter"), "KeypadEnter");
}

TEST(FrameLimiter, SleepsWhatIsLeftOfEachSlot) {
    double now = 0;
    std::vector<double> sleeps;
    // The sleep callback moves the same clock that the limiter reads, as a real sleep would;
    // without that, the next wait would see no time gone.
    lp::FrameLimiter lim([&] { return now; }, [&](double s) { sleeps.push_back(s); now += s; });
    lim.set_target_fps(50);  // 20 ms slots
    lim.wait();              // first frame starts the schedule
    now += 0.005;            // a 5 ms frame
    EXPECT_NEAR(lim.wait(), 0.015, 1e-9);
    now += 0.019;
    // The last wait ended at 0.020 and the frame ends at 0.039, which leaves 1 ms to the slot's
    // end at 0.040.
    EXPECT_NEAR(lim.wait(), 0.001, 1e-9);
    // A frame that overran by more than a slot restarts the schedule instead of
    // racing through the next frames without sleeping.
    now += 0.2;
    // The clock stands at 0.240, far past the slot end of 0.060. The schedule starts again from
    // here, so the 5 ms frame that follows sleeps a full 15 ms.
    EXPECT_EQ(lim.wait(), 0.0);
    now += 0.005;
    EXPECT_NEAR(lim.wait(), 0.015, 1e-9);

    lim.set_target_fps(0);
    now += 0.001;
    EXPECT_EQ(lim.wait(), 0.0);
}

TEST(Window, NoDisplayFailsWithAHintInsteadOfCrashing) {
    EnvGuard env;
    env.set("SDL_VIDEODRIVER", nullptr);
    // X11 and Wayland clients look for their server through these two variables; left set, a
    // desktop machine could open a real window and fail the test.
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    std::string error;
    auto w = lp::Window::create({}, &error);
    EXPECT_EQ(w, nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
    EXPECT_TRUE(lp::log::contains("--headless"));
}

TEST(Window, UnknownDriverFailsWithTheSameHint) {
    EnvGuard env;
    env.set("SDL_VIDEODRIVER", "no-such-driver");
    std::string error;
    EXPECT_EQ(lp::Window::create({}, &error), nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST(Window, OffscreenWindowReportsSizesAndEvents) {
    EnvGuard env;
    auto w = offscreen_window(env);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->driver(), "offscreen");
    EXPECT_EQ(w->width(), 320);
    EXPECT_EQ(w->height(), 200);
    EXPECT_GE(w->drawable_width(), 320);
    w->poll_events();  // drain what the window made on opening

    // SDL_PushEvent copies the event into a queue that keeps its order, so the indices below match
    // the order of the pushes.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LSHIFT;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    SDL_PushEvent(&click);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    auto events = w->poll_events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, lp::WindowEvent::Kind::key_down);
    EXPECT_EQ(events[0].key, "LeftShift");
    EXPECT_EQ(events[1].kind, lp::WindowEvent::Kind::mouse_down);
    EXPECT_EQ(events[1].button, 1);
    // Mouse positions come in window units and are reported in drawable pixels. A drawable 640
    // wide on a 320 window gives a scale of 2, so x = 10 becomes 20.
    float scale = float(w->drawable_width()) / float(w->width());
    EXPECT_FLOAT_EQ(events[1].x, 10 * scale);
    EXPECT_FLOAT_EQ(events[1].y, 20 * scale);
    EXPECT_EQ(events[2].kind, lp::WindowEvent::Kind::finger_down);
    EXPECT_EQ(events[2].finger, 7);
    // SDL gives finger positions as fractions of the window, so they are multiplied by the whole
    // drawable size: 0.5 of 320 pixels is 160.
    EXPECT_FLOAT_EQ(events[2].x, 0.5f * float(w->drawable_width()));
    EXPECT_FLOAT_EQ(events[2].y, 0.25f * float(w->drawable_height()));
    EXPECT_EQ(events[3].kind, lp::WindowEvent::Kind::quit);
    EXPECT_TRUE(w->quit_requested());
}

TEST(Window, TwoWindowsInARowBothOpen) {
    // Tests and the screenshot tool open and close windows repeatedly; SDL's video
    // system must come back each time.
    EnvGuard env;
    for (int i = 0; i < 2; ++i) {
        // The window is destroyed at the end of each pass, so the second one opens after the first
        // has closed.
        auto w = offscreen_window(env, 64, 48);
        ASSERT_NE(w, nullptr);
        w->swap();
    }
}
