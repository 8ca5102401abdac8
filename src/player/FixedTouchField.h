#pragma once
// A screen-wide touch area that turns a drag into a per-frame pixel delta for the
// camera. The touch is followed by its id (a finger lifted elsewhere does not
// re-route the drag to another finger).
#include "platform/core/Behaviour.h"

class FixedTouchField : public lp::Behaviour {
public:
    lp::Vec2 TouchDist{0};
    lp::Vec2 PointerOld{0};
    std::int32_t PointerId = 0;
    bool Pressed = false;

    void on_pointer_down(const lp::PointerEvent& e) override;
    void on_pointer_up(const lp::PointerEvent& e) override;
    void on_update() override;
    void on_disable() override;
};
