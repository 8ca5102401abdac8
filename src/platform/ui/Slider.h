#pragma once
// A slider: a value between min_value and max_value that the player drags along the
// slider's rectangle (left to right, or bottom to top when vertical). The optional
// `fill` element is stretched from the start to the value and the optional `handle`
// element is placed at the value (both by their anchors), so a scene builds the look
// from pictures of its own.
//
// Decided once: every change of the value raises on_value_changed with the new value,
// whether dragged or set from code (set_value, a new minimum or maximum that moves
// it). Setting the value it already has raises nothing. A value read from the scene
// file is only clamped, without an event.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

namespace lp {

class Slider : public Behaviour {
public:
    float value = 0;
    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    bool vertical = false;
    bool interactable = true;
    SceneEvent on_value_changed;
    Ref<Entity> fill;
    Ref<Entity> handle;

    float get_value() const { return value; }
    void set_value(float v);
    void set_min(float v);
    void set_max(float v);
    void set_interactable(bool on) { interactable = on; }
    // Where the value sits between the ends, 0..1.
    float normalized() const;
    void set_normalized(float t);

    void on_create() override;
    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_drag(const PointerEvent& e) override;

private:
    float fit(float v) const;
    void place_parts();
    void drag_to(Vec2 screen);
};

} // namespace lp
