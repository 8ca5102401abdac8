#pragma once
// A screen canvas: the root of a tree of UI elements. Its elements are laid out in
// reference units (1280 x 720 landscape by default) and scaled to the screen by one
// factor, taken from the screen's height or its width. Canvases with a higher sort
// order draw above (and take pointers before) lower ones; equal orders go in scene
// order, later on top. A canvas inside another canvas is laid out as a plain element
// of the outer one.
#include "platform/core/Behaviour.h"

namespace lp {

enum class CanvasMatch { height, width };

class Canvas : public Behaviour {
public:
    std::int32_t sort_order = 0;
    Vec2 reference_resolution{1280, 720};
    CanvasMatch match = CanvasMatch::height;

    // Pixels per reference unit on a screen of this size.
    float scale_factor(Vec2 screen) const;

    void on_enable() override;
    void on_disable() override;

    // Enabled canvases in the order they were enabled (the layout sorts them).
    static const std::vector<Canvas*>& live();
};

} // namespace lp
