/*
 * Runs the game in a window. A factory is registered with the runner during static initialization;
 * open makes the window, and start ties the engine, renderer and translator to it. On each frame
 * WindowInput calls feed, where an event passes the debug overlay and then the ad before it
 * reaches the translator. after_frame draws the overlay, takes a requested screenshot and
 * presents, in that order. start has to succeed first, since it finds the render system and adds
 * WindowInput.
 */
#include "platform/window/WindowFrontEnd.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/scene3d/RenderSystem.h"
#include "platform/ui/TextInput.h"

#include <ctime>

namespace lp {
namespace {

// Reads the window's events at the very start of each frame.
class WindowInput : public Subsystem {
public:
    explicit WindowInput(WindowFrontEnd& front) : front_(front) {}
    int order() const override { return -1000; }
    // feed_input dereferences engine_, so this has to run before the first frame.
    void on_engine_start(Engine& engine) override { engine_ = &engine; }
    void feed_input(Input& in) override { front_.feed(*engine_, in); }

private:
    // Only a reference: the front end has to outlive each feed_input call the engine makes.
    WindowFrontEnd& front_;
    Engine* engine_ = nullptr;
};

// The lambda runs for its side effect, the registration; the pointer itself stays null.
const runner::FrontEnd* registered = [] {
    runner::register_front_end([](std::string& error) -> std::unique_ptr<runner::FrontEnd> {
        return WindowFrontEnd::open(WindowOptions{}, error);
    });
    return nullptr;
}();

} // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const WindowOptions& options, std::string& error) {
    auto w = Window::create(options, &error);
    if (!w) return nullptr;
    return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(std::move(w)));
}

bool WindowFrontEnd::start(Engine& engine, std::string& error) {
    render_ = engine.subsystem<RenderSystem>();
    if (!render_ || !render_->attach_gpu()) {
        error = "the renderer could not start on this GL context (see the log); run with --headless, or set "
                "SDL_VIDEODRIVER=offscreen";
        return false;
    }
    Vec2 size{float(window_->drawable_width()), float(window_->drawable_height())};
    // Sets the starting size for Input and the translator; later changes reach both through
    // resized events.
    engine.input().set_screen_size(size);
    translator_.set_screen_height(size.y);
    engine.add_subsystem(std::make_unique<WindowInput>(*this));
    // With a window, ads are shown as an overlay that plays for its length.
    if (auto* sim = dynamic_cast<ads::SimulatedAds*>(&ads::current())) sim->set_windowed(true);
    // overlay_ is looked up at each event, so an overlay made later by F3 gets events without
    // registering again.
    window_->set_raw_event_observer([this](const void* e) {
        if (overlay_) overlay_->process_event(e);
    });
    // Restarts the clock so that the first frame time leaves out the setup.
    last_frame_ = std::chrono::steady_clock::now();
    return true;
}

bool WindowFrontEnd::quit_requested() const { return window_->quit_requested() || app::quit_requested(); }

// Returns true when an ad took the click. Positions come straight from the event, before the
// translator turns y over.
bool WindowFrontEnd::ad_click(float x, float y) {
    auto* sim = dynamic_cast<ads::SimulatedAds*>(&ads::current());
    if (!sim || !sim->overlay().visible) return false;
    glm::vec4 b = RenderSystem::ad_close_button({float(window_->drawable_width()), float(window_->drawable_height())});
    // b holds a corner in x, y and a size in z, w. The far edges are outside: a button at x 100
    // with width 40 takes 100 up to just under 140.
    if (x >= b.x && x < b.x + b.z && y >= b.y && y < b.y + b.w) sim->close();
    else sim->click();
    return true;  // the game under the ad never sees the click
}

void WindowFrontEnd::sync_text_input(Engine& engine) {
    bool want = false;
    for (TextInput* t : engine.scene().find_all<TextInput>())
        if (t->focused()) want = true;
    // SDL is called only when the wanted state changes. The flag starts false, matching the
    // SDL_StopTextInput in Window::create.
    if (want == text_input_on_) return;
    text_input_on_ = want;
    if (want) window_->start_text_input();
    else window_->stop_text_input();
}

void WindowFrontEnd::feed(Engine& engine, Input& in) {
    using K = WindowEvent::Kind;
    for (const WindowEvent& e : window_->poll_events()) {
        bool mouse = e.kind == K::mouse_down || e.kind == K::mouse_up || e.kind == K::mouse_move ||
                     e.kind == K::mouse_wheel;
        bool keys = e.kind == K::key_down || e.kind == K::key_up || e.kind == K::text_input;
        if (overlay_ && ((mouse && overlay_->wants_mouse()) || (keys && overlay_->wants_keyboard()))) continue;
        // Swallowing the down event is enough: the translator then has no held mouse or finger id
        // on record, so it ignores the matching up.
        if ((e.kind == K::mouse_down && e.button == 1) || e.kind == K::finger_down)
            if (ad_click(e.x, e.y)) continue;
        translator_.apply(e, in);
    }
    // Read once after the loop, so several F3 presses in one frame toggle once. The overlay is not
    // created until it is first asked for.
    if (translator_.take_debug_toggle()) {
        if (!overlay_) overlay_ = std::make_unique<DebugOverlay>(*window_);
        overlay_->toggle();
    }
    sync_text_input(engine);
}

std::string WindowFrontEnd::screenshot_path() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // The milliseconds keep two shots within the same second from sharing a name.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return files::user_data_dir() + "/screenshots/lampion-" + stamp + "-" + std::to_string(ms) + ".png";
}

void WindowFrontEnd::after_frame(Engine& engine) {
    auto now = std::chrono::steady_clock::now();
    // Spans one after_frame to the next, so it includes the previous swap and the limiter's wait.
    float ms = std::chrono::duration<float, std::milli>(now - last_frame_).count();
    last_frame_ = now;
    if (overlay_) {
        overlay_->record_frame(ms);
        overlay_->draw(engine, render_->stats());
    }
    // Has to come before swap, after which the back buffer's contents are undefined. The overlay
    // is already drawn and so appears in the picture.
    if (translator_.take_screenshot_request()) {
        std::string path = screenshot_path();
        if (screenshot::save_back_buffer(path, window_->drawable_width(), window_->drawable_height()))
            log::info("Screenshot saved: {}", path);
    }
    // Set on each frame, so a new target_frame_rate takes effect in the wait of this very swap.
    window_->limiter().set_target_fps(engine.time().target_frame_rate);
    window_->swap();
}

bool WindowFrontEnd::screenshot(const std::string& file) {
    // The last frame is already presented: draw it once more (nothing has moved since)
    // and read it before it is swapped away.
    if (render_) render_->redraw();
    bool ok = screenshot::save_back_buffer(file, window_->drawable_width(), window_->drawable_height());
    if (ok) log::info("Screenshot saved: {}", file);
    return ok;
}

} // namespace lp
