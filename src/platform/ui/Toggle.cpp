/*
 * Stores the new state, then shows or hides the checkmark, then raises the event, so listeners
 * find both up to date; setting the present state returns early, which lets a listener set it
 * again without looping.
 */
#include "platform/ui/Toggle.h"

namespace lp {

void Toggle::set_on(bool on) {
    if (on == is_on) return;
    is_on = on;
    show();
    on_value_changed.raise(Value{is_on});
}

void Toggle::show() {
    if (Entity* c = checkmark.get()) c->set_active(is_on);
}

} // namespace lp

LP_BEHAVIOUR(lp::Toggle, lp::Behaviour) {
    c.field<&lp::Toggle::is_on>("is_on");
    c.field<&lp::Toggle::interactable>("interactable");
    c.field<&lp::Toggle::on_value_changed>("on_value_changed");
    c.field<&lp::Toggle::checkmark>("checkmark");
    c.op<&lp::Toggle::set_on>("set_on");
    c.op<&lp::Toggle::flip>("flip");
    c.op<&lp::Toggle::set_interactable>("set_interactable");
}
