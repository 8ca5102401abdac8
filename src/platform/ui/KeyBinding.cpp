/*
 * Plays a key as a pointer on a button: pressing sends the pointer down and the click together,
 * releasing sends the pointer up.
 */
#include "platform/ui/KeyBinding.h"

#include "platform/core/Engine.h"

namespace lp {

void KeyBinding::on_start() {
    if (!button) button = get<Button>();
}

void KeyBinding::on_update() {
    Button* b = button.get();
    if (!b || key.empty() || !b->is_active_and_enabled() || !b->interactable) return;
    PointerEvent e{-2, Vec2(0), Vec2(0), 0};
    if (input().key_pressed(key)) {
        b->on_pointer_down(e);
        b->click();
    }
    // Tested apart from the press, so one frame can handle both.
    if (input().key_released(key)) b->on_pointer_up(e);
}

} // namespace lp

LP_BEHAVIOUR(lp::KeyBinding, lp::Behaviour) {
    c.field<&lp::KeyBinding::key>("key");
    c.field<&lp::KeyBinding::button>("button");
}
