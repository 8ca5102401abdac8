#include "platform/ui/Joystick.h"

#include "platform/core/Engine.h"

namespace lp {

Vec2 Joystick::value() const {
    if (held()) return drag_;
    return Engine::exists() ? Engine::current().input().keyboard_joystick() : Vec2(0);
}

void Joystick::on_pointer_down(const PointerEvent& e) {
    pointer_ = e.pointer_id;
    origin_ = e.position;
    drag_ = Vec2(0);
}

void Joystick::on_pointer_drag(const PointerEvent& e) {
    if (e.pointer_id != pointer_) return;
    Vec2 d = (e.position - origin_) / (radius > 1 ? radius : 1.0f);
    if (glm::length(d) > 1) d = glm::normalize(d);
    if (glm::length(d) < dead_zone) d = Vec2(0);
    drag_ = d;
}

void Joystick::on_pointer_up(const PointerEvent& e) {
    if (e.pointer_id != pointer_) return;
    pointer_ = kNone;
    drag_ = Vec2(0);
}

void Joystick::on_disable() {
    pointer_ = kNone;
    drag_ = Vec2(0);
}

} // namespace lp

LP_BEHAVIOUR(lp::Joystick, lp::Behaviour) {
    c.field<&lp::Joystick::radius>("radius");
    c.field<&lp::Joystick::dead_zone>("dead_zone");
}
