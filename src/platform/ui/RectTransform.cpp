/*
 * Registers the rectangle's fields and setters by name, and answers where the element is on the
 * screen by having the layout code work it out afresh through its parents, so the answer does not
 * depend on when the last layout pass ran.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/UiLayout.h"

namespace lp {

UiRect RectTransform::screen_rect() const {
    return ui::screen_rect_of(entity());
}

} // namespace lp

LP_BEHAVIOUR(lp::RectTransform, lp::Behaviour) {
    c.field<&lp::RectTransform::anchor_min>("anchor_min");
    c.field<&lp::RectTransform::anchor_max>("anchor_max");
    c.field<&lp::RectTransform::pivot>("pivot");
    c.field<&lp::RectTransform::anchored_position>("anchored_position");
    c.field<&lp::RectTransform::size>("size");
    c.field<&lp::RectTransform::clip>("clip");
    c.op<&lp::RectTransform::set_anchored_position>("set_anchored_position");
    c.op<&lp::RectTransform::set_size>("set_size");
    c.op<&lp::RectTransform::set_anchored_x>("set_anchored_x");
    c.op<&lp::RectTransform::set_anchored_y>("set_anchored_y");
    c.op<&lp::RectTransform::set_width>("set_width");
    c.op<&lp::RectTransform::set_height>("set_height");
}
