#pragma once
// Where a UI element sits inside its parent's rectangle, in the canvas's reference
// units. The anchors (0..1 of the parent, min and max corner) give a box in the
// parent; `size` is added to that box's size (with both anchors at one point it is
// the whole size); the pivot (0..1 of the element) is placed at the anchors' point
// of the same proportion plus `anchored_position`. The entity's local position
// (x, y) adds to that, so code that slides an element by its position moves it; its
// local scale (x, y) scales the element and its children around the pivot. Rotation
// does not apply to UI.
//
// With `clip` on, children are drawn and hit only inside this rectangle.
#include "platform/core/Behaviour.h"
#include "platform/ui/UiRect.h"

namespace lp {

class RectTransform : public Behaviour {
public:
    Vec2 anchor_min{0.5f};
    Vec2 anchor_max{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchored_position{0};
    Vec2 size{100};
    bool clip = false;

    void set_anchored_position(Vec2 p) { anchored_position = p; }
    void set_size(Vec2 s) { size = s; }
    // Scene events pass vectors of three.
    void set_anchored_x(float x) { anchored_position.x = x; }
    void set_anchored_y(float y) { anchored_position.y = y; }
    void set_width(float w) { size.x = w; }
    void set_height(float h) { size.y = h; }

    // The rectangle on the screen in pixels (origin bottom-left), worked out now from
    // the canvas down to this element; empty when it is on no canvas.
    UiRect screen_rect() const;
    // The screen rectangle found by the last layout pass (cheaper; may be a frame old).
    const UiRect& laid_out_rect() const { return laid_out_; }
    void set_laid_out_rect(const UiRect& r) { laid_out_ = r; }

private:
    UiRect laid_out_;
};

} // namespace lp
