/*
 * Measures how far the pressing pointer moves between updates: the callbacks start and end the
 * press, and on_update turns positions into TouchDist.
 */
#include "player/FixedTouchField.h"

#include "platform/core/Engine.h"

void FixedTouchField::on_pointer_down(const lp::PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointer_id;
    PointerOld = e.position;
}

void FixedTouchField::on_pointer_up(const lp::PointerEvent& e) {
    // Lifting a different finger does not end the drag.
    if (e.pointer_id == PointerId) Pressed = false;
}

void FixedTouchField::on_update() {
    if (!Pressed) {
        TouchDist = lp::Vec2(0);
        return;
    }
    // The pointer with our id, touch or mouse; when it has gone the drag stands still.
    const lp::Pointer* p = lp::input().find_pointer(PointerId);
    lp::Vec2 now = p ? p->position : PointerOld;
    TouchDist = now - PointerOld;
    // Moving from x 100 to 130 gives 30, and the next update measures from 130.
    PointerOld = now;
}

void FixedTouchField::on_disable() {
    Pressed = false;
    TouchDist = lp::Vec2(0);
}

LP_BEHAVIOUR(FixedTouchField, lp::Behaviour) {
    c.field<&FixedTouchField::TouchDist>("TouchDist");
    c.field<&FixedTouchField::PointerOld>("PointerOld");
    c.field<&FixedTouchField::PointerId>("PointerId");
    c.field<&FixedTouchField::Pressed>("Pressed");
}
