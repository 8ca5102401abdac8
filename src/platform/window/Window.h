#pragma once
// The game's one window and its GL context (OpenGL 3.3 core on desktop, GLES 3 on a
// phone). Also runs with SDL_VIDEODRIVER=offscreen, which needs no X server, so the
// tests, benchmarks and `--screenshot` runs draw exactly what a player would see.
#include "platform/window/FrameLimiter.h"
#include "platform/window/WindowEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace lp {

struct WindowOptions {
    std::string title = "Lampion";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    int target_fps = 60;  // the limiter's target; 0 draws as fast as the swap allows
};

class Window {
public:
    // nullptr when there is no display or no GL 3.3 context; `error` (when given)
    // then says what to do, and the same line is logged.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);

    // Empty when a window can be opened: a display is there or SDL_VIDEODRIVER names a
    // driver. Otherwise the message a player sees (it names --headless and the
    // offscreen driver).
    static std::string display_problem();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Everything that happened since the last call. F11 toggles fullscreen here (the
    // key is still reported); quit and close requests set quit_requested().
    std::vector<WindowEvent> poll_events();

    // Sees every raw SDL event (an SDL_Event*) before it is turned into a WindowEvent:
    // the debug overlay's own widgets need them as they are.
    void set_raw_event_observer(std::function<void(const void* sdl_event)> fn) { raw_observer_ = std::move(fn); }

    // Presents the frame, then lets the frame limiter hold the loop to the target rate.
    void swap();

    void set_fullscreen(bool on);
    void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    void set_vsync(bool on);
    bool vsync() const { return vsync_; }
    FrameLimiter& limiter() { return limiter_; }

    // Window size in screen units and drawable size in pixels (they differ on HiDPI).
    int width() const { return width_; }
    int height() const { return height_; }
    int drawable_width() const { return drawable_width_; }
    int drawable_height() const { return drawable_height_; }

    bool focused() const { return focused_; }
    bool quit_requested() const { return quit_requested_; }
    void request_quit() { quit_requested_ = true; }

    // Text fields switch SDL's text input on while they have focus (on a phone this
    // brings up the on-screen keyboard).
    void start_text_input();
    void stop_text_input();

    // "offscreen", "x11", "wayland", ...
    std::string driver() const;
    SDL_Window* sdl_window() const { return window_; }

private:
    Window() = default;
    void refresh_sizes();
    void open_controller(int device_index);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    FrameLimiter limiter_;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool focused_ = true;
    bool quit_requested_ = false;
    bool controllers_ = false;
    int width_ = 0, height_ = 0;
    int drawable_width_ = 0, drawable_height_ = 0;
    std::vector<void*> open_controllers_;
    std::function<void(const void*)> raw_observer_;
};

} // namespace lp
