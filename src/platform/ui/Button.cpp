/*
 * Turns pointer events into the press, release and click lists. A press counts only while
 * interactable and sets pressed, which a release needs before it raises anything; clicks are
 * checked on their own.
 */
#include "platform/ui/Button.h"

namespace lp {

void Button::on_pointer_down(const PointerEvent&) {
    if (!interactable) return;
    pressed = true;
    on_press.raise();
}

void Button::on_pointer_up(const PointerEvent&) {
    // Tests pressed and not interactable, so a button locked while held still gets its release.
    if (!pressed) return;
    pressed = false;
    on_release.raise();
}

void Button::on_pointer_click(const PointerEvent&) { click(); }

void Button::click() {
    if (interactable && is_active_and_enabled()) on_click.raise();
}

} // namespace lp

LP_BEHAVIOUR(lp::Button, lp::Behaviour) {
    c.field<&lp::Button::on_click>("on_click");
    c.field<&lp::Button::on_press>("on_press");
    c.field<&lp::Button::on_release>("on_release");
    c.field<&lp::Button::interactable>("interactable");
    c.field<&lp::Button::pressed_tint>("pressed_tint");
    c.field<&lp::Button::disabled_tint>("disabled_tint");
    c.op<&lp::Button::set_interactable>("set_interactable");
    c.op<&lp::Button::click>("click");
}
