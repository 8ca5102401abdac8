#pragma once
// The F3 overlay for whoever is building the fairground: frame times as a graph, the
// entity count, the draw calls of the last frame, the scene as a tree and the
// reflected fields of the entity picked in it. Made on first use, so a run that never
// opens it pays nothing.
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

#include <array>

namespace lp {

class Engine;
class Entity;
class Window;

class DebugOverlay {
public:
    explicit DebugOverlay(Window& window);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    void toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // Hands a raw SDL event to the overlay's widgets.
    void process_event(const void* sdl_event);
    // True when the overlay is open and the pointer or keyboard is on one of its windows.
    bool wants_mouse() const;
    bool wants_keyboard() const;

    void record_frame(float milliseconds);
    // Draws over whatever is in the back buffer (call before the swap).
    void draw(Engine& engine, const RenderStats& stats);

private:
    void entity_tree(Entity* e);

    Window& window_;
    bool visible_ = false;
    bool ready_ = false;
    std::array<float, 180> frame_ms_{};
    std::size_t next_ = 0;
    Ref<Entity> selected_;
};

} // namespace lp
