#pragma once
// The game in a window: the runner's front end. It opens the 1280 x 720 window, gives
// the render system its GL context, feeds the engine's input from the window's events
// (a subsystem, so input arrives where the frame order reads it), draws the debug
// overlay, writes F12 screenshots to the data folder, presents and paces each frame.
#include "platform/runner/FrontEnd.h"
#include "platform/window/DebugOverlay.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/Window.h"

#include <chrono>
#include <memory>
#include <string>

namespace lp {

class RenderSystem;

class WindowFrontEnd : public runner::FrontEnd {
public:
    // nullptr with a message (naming --headless and SDL_VIDEODRIVER=offscreen) when no
    // window can be had.
    static std::unique_ptr<WindowFrontEnd> open(const WindowOptions& options, std::string& error);

    bool start(Engine& engine, std::string& error) override;
    bool quit_requested() const override;
    void after_frame(Engine& engine) override;
    bool screenshot(const std::string& file) override;

    // Reads the window's events into `in` (the input subsystem calls this each frame).
    void feed(Engine& engine, Input& in);

    Window& window() { return *window_; }
    // Where F12 writes: <data folder>/screenshots/lampion-<date>-<time>.png
    static std::string screenshot_path();

private:
    explicit WindowFrontEnd(std::unique_ptr<Window> w) : window_(std::move(w)) {}
    bool ad_click(float x, float y);
    void sync_text_input(Engine& engine);

    std::unique_ptr<Window> window_;
    std::unique_ptr<DebugOverlay> overlay_;
    InputTranslator translator_;
    RenderSystem* render_ = nullptr;
    bool text_input_on_ = false;
    std::chrono::steady_clock::time_point last_frame_ = std::chrono::steady_clock::now();
};

} // namespace lp
