#pragma once
// A pressable UI element: its click list runs on a click, its press and release
// lists on pointer down and up (buttons held to run or steer use those).
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

namespace lp {

class Button : public Behaviour {
public:
    SceneEvent on_click;
    SceneEvent on_press;
    SceneEvent on_release;
    bool interactable = true;
    bool pressed = false; // held down right now
    // Multiplied into the colour of the button's own picture while held / while it
    // cannot be pressed.
    Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
    Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};

    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override;
    void on_pointer_click(const PointerEvent&) override;
    void on_disable() override { pressed = false; }

    void set_interactable(bool on) { interactable = on; }
    // Replaces the click list (an action button armed with another stall's event).
    void set_click(const SceneEvent& e) { on_click = e; }
    void click();
};

} // namespace lp
