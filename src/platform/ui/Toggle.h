#pragma once
// An on/off switch: a click flips it. The optional `checkmark` element is shown while
// on. Like the slider, every change raises on_value_changed with the new state, set
// from code or clicked.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

namespace lp {

class Toggle : public Behaviour {
public:
    bool is_on = false;
    bool interactable = true;
    SceneEvent on_value_changed;
    Ref<Entity> checkmark;

    void set_on(bool on);
    void flip() { set_on(!is_on); }
    void set_interactable(bool on) { interactable = on; }

    void on_create() override { show(); }
    void on_pointer_click(const PointerEvent&) override {
        if (interactable) flip();
    }

private:
    void show();
};

} // namespace lp
