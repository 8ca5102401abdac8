/*
 * Registers the label's text, style and pointer settings by name, along with its two setters;
 * get_text is not among the operations, but text is reachable as a field.
 */
#include "platform/ui/Label.h"

LP_BEHAVIOUR(lp::Label, lp::Behaviour) {
    c.field<&lp::Label::text>("text");
    c.field<&lp::Label::font_size>("font_size");
    c.field<&lp::Label::color>("color");
    c.field<&lp::Label::align>("align");
    c.field<&lp::Label::valign>("valign");
    c.field<&lp::Label::bold>("bold");
    c.field<&lp::Label::wrap>("wrap");
    c.field<&lp::Label::rich>("rich");
    c.field<&lp::Label::raycast_target>("raycast_target");
    c.op<&lp::Label::set_text>("set_text");
    c.op<&lp::Label::set_color>("set_color");
}
