/*
 * Keeps a number between two ends and mirrors it into the anchors of the fill and handle. A drag
 * becomes a 0..1 share of the slider's screen rectangle, which set_normalized turns back into a
 * value. That, and a change of either end, goes through set_value, which fits the number, stores
 * it, moves the parts and raises the event last.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace lp {

float Slider::fit(float v) const {
    // clamp would let NaN through, and NaN differs from itself, so it would count as a change at
    // each call.
    if (!std::isfinite(v)) v = min_value;
    // The ends may be given in reverse, while clamp needs the lower one first.
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    if (whole_numbers) {
        v = std::round(v);
        // Rounding can step past a fractional end: with ends 0.5 and 2.6, the value 2.6 rounds to
        // 3 and is brought back to 2.
        if (v > hi) v = std::floor(hi);
        if (v < lo) v = std::ceil(lo) <= hi ? std::ceil(lo) : lo; // no whole number fits: keep the end
    }
    return v;
}

void Slider::set_value(float v) {
    v = fit(v);
    bool changed = v != value;
    value = v;
    // Done even when the value stays the same, because a moved end changes its share of the track.
    place_parts();
    if (changed) on_value_changed.raise(Value{value});
}

void Slider::set_min(float v) {
    min_value = v;
    set_value(value);
}

void Slider::set_max(float v) {
    max_value = v;
    set_value(value);
}

float Slider::normalized() const {
    float span = max_value - min_value;
    // With reversed ends both differences are negative, so the share still runs from 0 at
    // min_value to 1 at max_value.
    return span != 0 ? std::clamp((value - min_value) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::set_normalized(float t) {
    set_value(min_value + (max_value - min_value) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::on_create() {
    value = fit(value);
    place_parts();
}

void Slider::place_parts() {
    float t = normalized();
    int axis = vertical ? 1 : 0;
    if (Entity* f = fill.get())
        if (auto* rt = f->get<RectTransform>()) {
            rt->anchor_min[axis] = 0;
            rt->anchor_max[axis] = t;
        }
    if (Entity* h = handle.get())
        if (auto* rt = h->get<RectTransform>()) {
            rt->anchor_min[axis] = t;
            rt->anchor_max[axis] = t;
        }
}

void Slider::drag_to(Vec2 screen) {
    if (!interactable) return;
    auto* rt = get<RectTransform>();
    if (!rt) return;
    UiRect r = rt->screen_rect();
    int axis = vertical ? 1 : 0;
    // A rectangle without length, as on no canvas, would divide by zero below.
    if (r.size[axis] <= 0) return;
    set_normalized((screen[axis] - r.min[axis]) / r.size[axis]);
}

void Slider::on_pointer_down(const PointerEvent& e) {
    drag_to(e.position);
}
void Slider::on_pointer_drag(const PointerEvent& e) {
    drag_to(e.position);
}

} // namespace lp

LP_BEHAVIOUR(lp::Slider, lp::Behaviour) {
    c.field<&lp::Slider::value>("value");
    c.field<&lp::Slider::min_value>("min_value");
    c.field<&lp::Slider::max_value>("max_value");
    c.field<&lp::Slider::whole_numbers>("whole_numbers");
    c.field<&lp::Slider::vertical>("vertical");
    c.field<&lp::Slider::interactable>("interactable");
    c.field<&lp::Slider::on_value_changed>("on_value_changed");
    c.field<&lp::Slider::fill>("fill");
    c.field<&lp::Slider::handle>("handle");
    c.op<&lp::Slider::set_value>("set_value");
    c.op<&lp::Slider::set_min>("set_min");
    c.op<&lp::Slider::set_max>("set_max");
    c.op<&lp::Slider::set_interactable>("set_interactable");
}
