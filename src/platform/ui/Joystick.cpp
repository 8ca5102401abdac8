/*
 * Turns one pointer's drag into a direction of length 1 at most, and reads the input's keyboard
 * joystick while no pointer holds it. A press records the pointer, origin and canvas scale, which
 * drags rely on until a release or disabling ends the hold.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace lp {

Vec2 Joystick::value() const {
    if (held()) return drag_;
    return Engine::exists() ? Engine::current().input().keyboard_joystick() : Vec2(0);
}

void Joystick::on_pointer_down(const PointerEvent& e) {
    pointer_ = e.pointer_id;
    origin_ = e.position;
    drag_ = Vec2(0);
    scale_ = 1;
    if (auto* canvas = entity().get_in_parents<Canvas>())
        scale_ = canvas->scale_factor(Engine::exists() ? Engine::current().input().screen_size()
                                                       : Vec2(1280, 720));
    show_knob();
}

void Joystick::on_pointer_drag(const PointerEvent& e) {
    if (e.pointer_id != pointer_) return;
    // Positions are in pixels and the radius in reference units: 90 at scale 1.5 makes 135 pixels
    // a full deflection. A radius under 1 counts as 1 to keep the divisor above zero.
    float reach = (radius > 1 ? radius : 1.0f) * scale_;
    Vec2 d = (e.position - origin_) / reach;
    // Limits the length and not each axis, so (1, 1) becomes about (0.71, 0.71).
    if (glm::length(d) > 1) d = glm::normalize(d);
    if (glm::length(d) < dead_zone) d = Vec2(0);
    drag_ = d;
    show_knob();
}

void Joystick::on_pointer_up(const PointerEvent& e) {
    if (e.pointer_id != pointer_) return;
    pointer_ = kNone;
    drag_ = Vec2(0);
    show_knob();
}

void Joystick::on_disable() {
    pointer_ = kNone;
    drag_ = Vec2(0);
    show_knob();
}

void Joystick::show_knob() {
    if (Entity* k = knob.get())
        if (auto* rt = k->get<RectTransform>()) rt->anchored_position = drag_ * radius;
}

} // namespace lp

LP_BEHAVIOUR(lp::Joystick, lp::Behaviour) {
    c.field<&lp::Joystick::radius>("radius");
    c.field<&lp::Joystick::dead_zone>("dead_zone");
    c.field<&lp::Joystick::knob>("knob");
}
