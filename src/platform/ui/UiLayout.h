#pragma once
// The layout pass: walks every enabled canvas of a scene from the root down and works
// out each element's screen rectangle, clip, faded alpha and whether it catches
// pointers. The same pass feeds hit-testing and the draw list, so what is drawn on
// top is what a finger hits first.
//
// Every active entity below a canvas is an element: one with a RectTransform is placed
// by it (or by its parent's GridLayout); one without fills its parent's rectangle.
// An element catches pointers when it shows an enabled UiImage or Label marked as a
// raycast target, or carries a behaviour that handles pointer events (a button, a
// joystick, a game's own touch field), unless a CanvasGroup above lets pointers pass.
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace lp {

class Button;
class Canvas;
class Entity;
class GridLayout;
class Label;
class Scene;
namespace ui_detail {
struct Frame;
struct Inherit;
} // namespace ui_detail

struct UiNode {
    Entity* entity = nullptr;
    UiRect rect;
    UiRect clip;
    float alpha = 1;
    float text_scale = 1;     // pixels per font unit here (canvas factor times local scale)
    bool interactable = true; // no CanvasGroup above switches presses off
    bool catches_pointer = false;
    bool handles_pointer = false; // has an active behaviour with pointer hooks
    UiImage* image = nullptr;
    Label* label = nullptr;
    Button* button = nullptr;
};

class UiLayout {
public:
    // Lays out the canvases of `scene` for a screen of this size.
    void build(const Scene& scene, Vec2 screen);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    Vec2 screen_size() const { return screen_; }

    // The top-most element catching pointers at p (pixels, origin bottom-left), or null.
    const UiNode* hit(Vec2 p) const;
    // The element that takes a press landing on `hit`: it or its nearest parent that
    // handles pointer events; null when none does or presses are off there.
    Entity* press_target(const UiNode* hit) const;

    UiDrawList draw_list() const;
    // The same into a list kept by the caller, so a frame reuses last frame's memory.
    void draw_list(UiDrawList& out) const;

private:
    void walk(Entity* e, const ui_detail::Frame& parent, const ui_detail::Inherit& inherited, int grid_index,
              const GridLayout* grid);
    void emit(const UiNode& n, UiDrawList& out) const;

    Vec2 screen_{0};
    std::vector<UiNode> nodes_;
};

namespace ui {

// Enabled canvases of the scene that are not inside another canvas, in draw order
// (sort order, then scene order).
std::vector<Canvas*> root_canvases(const Scene& scene);
// The element's screen rectangle worked out now; empty when it is on no canvas.
UiRect screen_rect_of(const Entity& e);
// Lays out the scene on the current screen and lists what to draw, in order. The
// second form refills the caller's list (the renderer keeps one across frames).
UiDrawList build_draw_list(Scene& scene);
void build_draw_list(Scene& scene, UiDrawList& out);

} // namespace ui
} // namespace lp
