/*
 * Opens the SDL window with its OpenGL context and turns SDL's event queue into WindowEvents.
 * create goes from video system to window to context, and a failure after the first step lets the
 * destructor undo what was done. refresh_sizes stores the window and drawable sizes, whose ratio
 * poll_events uses to bring mouse positions into pixels. poll_events also updates the focus and
 * quit flags and opens controllers, so these stand still unless it is called regularly.
 */
#include "platform/window/Window.h"

#include "platform/core/Log.h"
#include "platform/window/KeyName.h"

#include <SDL.h>

#include <cstdlib>

namespace lp {
namespace {

const char* const kNoDisplayHint =
    "run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a screen";

// A variable that is set but empty counts as not set.
bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Logs the message even when the caller passed no error string.
std::string fail(std::string message, std::string* error) {
    log::error("{}", message);
    if (error) *error = message;
    return message;
}

} // namespace

// Looks only at environment variables, so it can run before SDL is started. One of the three is
// enough; on platforms other than desktop Linux the result is empty and SDL's own calls report the
// failure.
std::string Window::display_problem() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (!env_set("SDL_VIDEODRIVER") && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY"))
        return std::string("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): ") + kNoDisplayHint;
#endif
    return {};
}

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    if (std::string problem = display_problem(); !problem.empty()) {
        fail(problem, error);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail(std::string("Could not open the video system (") + SDL_GetError() + "): " + kNoDisplayHint, error);
        return nullptr;
    }
    // Made only once the video system is up, because the destructor quits that subsystem without a
    // check. From here on a failure can simply return, and w cleans up.
    std::unique_ptr<Window> w(new Window());
    // Controllers are welcome but never required (containers often have no joystick
    // devices at all).
    w->controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

#ifdef LAMPION_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // Like the profile and version above, these have to be set before SDL_CreateWindow, which
    // picks the pixel format from them. SDL takes the sizes as minimums.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    // High DPI lets the drawable have more pixels than the window has units, which is why both
    // sizes are kept.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The desktop variant covers the screen at its current mode and does not switch the
    // resolution.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        fail(std::string("Could not open the game window (") + SDL_GetError() + "): " + kNoDisplayHint, error);
        return nullptr;  // the destructor releases the video system
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        fail(std::string("This machine cannot give an OpenGL 3.3 context (") + SDL_GetError() + "): " + kNoDisplayHint,
             error);
        return nullptr;
    }
    // The swap interval applies to the current context, so this has to come before set_vsync.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->fullscreen_ = options.fullscreen;
    w->set_vsync(options.vsync);
    w->limiter_.set_target_fps(options.target_fps);
    // Gives callers real sizes before a resize event has arrived.
    w->refresh_sizes();
    // Text input starts on in SDL; only a focused text field should receive it.
    SDL_StopTextInput();
    log::info("Window {}x{} (drawable {}x{}) on the {} driver", w->width_, w->height_, w->drawable_width_,
              w->drawable_height_, w->driver());
    return w;
}

// Takes things down in reverse: controllers before their subsystem, the context before its window,
// video last. The checks are there because create can give up with only some of these made.
Window::~Window() {
    for (void* c : open_controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    return d ? d : "";
}

void Window::refresh_sizes() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawable_width_, &drawable_height_);
    // Without a usable drawable size, one pixel per window unit is assumed, which makes the mouse
    // scale 1.
    if (drawable_width_ <= 0 || drawable_height_ <= 0) {
        drawable_width_ = width_;
        drawable_height_ = height_;
    }
}

void Window::set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn("Could not switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        // fullscreen_ keeps its old value on failure, so the next toggle tries the same switch
        // again.
        return;
    }
    fullscreen_ = on;
    // The sizes are read right away, so they need not wait for the resize event to be polled.
    refresh_sizes();
}

void Window::set_vsync(bool on) {
    // Holds what was asked for, not what the driver accepted.
    vsync_ = on;
    // Adaptive vsync first (a late frame tears instead of halving the rate), then plain.
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    // Waiting after the swap shows the finished frame first and then holds back the next one.
    limiter_.wait();
}

void Window::start_text_input() { SDL_StartTextInput(); }
void Window::stop_text_input() { SDL_StopTextInput(); }

// SDL sends axis and button events only for controllers that have been opened. The handle is kept
// so the destructor can close it; a device without a controller mapping is passed over.
void Window::open_controller(int device_index) {
    if (!controllers_ || !SDL_IsGameController(device_index)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(device_index)) open_controllers_.push_back(c);
}

std::vector<WindowEvent> Window::poll_events() {
    std::vector<WindowEvent> out;
    // Mouse events arrive in window units; everything else in the engine (UI hit tests,
    // screen rays) works in drawable pixels.
    const float sx = width_ > 0 ? float(drawable_width_) / float(width_) : 1.f;
    // With a window 1280 wide and a drawable 2560 wide, sx is 2 and a mouse x of 100 becomes 200.
    // A size of 0 gives a scale of 1 instead of a division by zero.
    const float sy = height_ > 0 ? float(drawable_height_) / float(height_) : 1.f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Runs before the switch, so the observer also sees events that are dropped below.
        if (raw_observer_) raw_observer_(&e);
        WindowEvent ev;
        // In this switch, break leads to the push_back at the end of the loop, while continue
        // drops the event.
        switch (e.type) {
        case SDL_QUIT:
            quit_requested_ = true;
            ev.kind = WindowEvent::Kind::quit;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The sizes have to be read before they are copied into the event.
                refresh_sizes();
                ev.kind = WindowEvent::Kind::resized;
                ev.width = width_;
                ev.height = height_;
                ev.drawable_width = drawable_width_;
                ev.drawable_height = drawable_height_;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                ev.kind = WindowEvent::Kind::focus_gained;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                ev.kind = WindowEvent::Kind::focus_lost;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                // Closing the last window usually makes SDL send SDL_QUIT as well, so two quit
                // events can come out; setting the flag twice changes nothing.
                quit_requested_ = true;
                ev.kind = WindowEvent::Kind::quit;
                break;
            default:
                continue;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::key_down : WindowEvent::Kind::key_up;
            ev.key = key_name(e.key.keysym.sym);
            ev.repeat = e.key.repeat != 0;
            // Keys are matched by name further on, so one without a name is of no use there.
            if (ev.key.empty()) continue;
            // Repeats are left out, or holding F11 would keep switching back and forth.
            if (e.type == SDL_KEYDOWN && !ev.repeat && e.key.keysym.sym == SDLK_F11) toggle_fullscreen();
            break;
        case SDL_TEXTINPUT:
            ev.kind = WindowEvent::Kind::text_input;
            ev.text = e.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) continue;  // the finger events carry touches
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::mouse_down : WindowEvent::Kind::mouse_up;
            ev.button = e.button.button;
            ev.x = float(e.button.x) * sx;
            ev.y = float(e.button.y) * sy;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
            ev.kind = WindowEvent::Kind::mouse_move;
            ev.x = float(e.motion.x) * sx;
            ev.y = float(e.motion.y) * sy;
            ev.dx = float(e.motion.xrel) * sx;
            ev.dy = float(e.motion.yrel) * sy;
            break;
        case SDL_MOUSEWHEEL:
            ev.kind = WindowEvent::Kind::mouse_wheel;
            // Wheel steps are not distances on the screen, so they are not scaled by sx and sy.
            ev.dx = float(e.wheel.x);
            ev.dy = float(e.wheel.y);
            // SDL reports flipped scrolling with opposite signs; negating both gives one direction
            // for either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                ev.dx = -ev.dx;
                ev.dy = -ev.dy;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.kind = e.type == SDL_FINGERDOWN   ? WindowEvent::Kind::finger_down
                      : e.type == SDL_FINGERUP ? WindowEvent::Kind::finger_up
                                               : WindowEvent::Kind::finger_move;
            ev.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            // Finger positions are 0..1 of the window.
            ev.x = e.tfinger.x * float(drawable_width_);
            // A y of 0.25 on a drawable 1080 high becomes 270. This goes straight to pixels, so sy
            // has no part in it.
            ev.y = e.tfinger.y * float(drawable_height_);
            ev.dx = e.tfinger.dx * float(drawable_width_);
            ev.dy = e.tfinger.dy * float(drawable_height_);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event, which is a device index, as SDL_GameControllerOpen expects, and not
            // the instance id that axis and button events carry.
            open_controller(e.cdevice.which);
            continue;
        case SDL_CONTROLLERAXISMOTION:
            ev.kind = WindowEvent::Kind::controller_axis;
            ev.controller = e.caxis.which;
            ev.axis = e.caxis.axis;
            // The raw range is -32768 to 32767. Dividing each side by its own limit makes both
            // ends reach exactly -1 and 1.
            ev.value = e.caxis.value < 0 ? float(e.caxis.value) / 32768.f : float(e.caxis.value) / 32767.f;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ev.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::Kind::controller_button_down
                                                         : WindowEvent::Kind::controller_button_up;
            ev.controller = e.cbutton.which;
            ev.button = e.cbutton.button;
            break;
        default:
            continue;
        }
        out.push_back(std::move(ev));
    }
    return out;
}

} // namespace lp
