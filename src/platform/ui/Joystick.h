#pragma once
// The on-screen joystick: dragging inside its area gives horizontal and vertical
// values from -1 to 1. With no finger on it, the keyboard (WASD / arrows), a game
// controller or an input script steer it. The drag is measured in the canvas's
// reference units, so a full deflection takes the same share of any screen. The
// optional `knob` element follows the finger (by its anchored position).
#include "platform/core/Behaviour.h"

namespace lp {

class Joystick : public Behaviour {
public:
    float radius = 90; // reference units of drag for a full deflection
    float dead_zone = 0.05f;
    Ref<Entity> knob;

    float horizontal() const { return value().x; }
    float vertical() const { return value().y; }
    Vec2 value() const;
    Vec2 drag_value() const { return drag_; }
    bool held() const { return pointer_ != kNone; }

    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_drag(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    void on_disable() override;

private:
    void show_knob();

    static constexpr int kNone = -1000;
    int pointer_ = kNone;
    Vec2 origin_{0};
    Vec2 drag_{0};
    float scale_ = 1; // canvas pixels per reference unit, taken at the press
};

} // namespace lp
