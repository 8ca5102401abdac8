#include "platform/ui/Label.h"

LP_BEHAVIOUR(lp::Label, lp::Behaviour) {
    c.field<&lp::Label::text>("text");
    c.field<&lp::Label::font_size>("font_size");
    c.field<&lp::Label::color>("color");
    c.field<&lp::Label::align>("align");
    c.field<&lp::Label::bold>("bold");
    c.field<&lp::Label::wrap>("wrap");
    c.op<&lp::Label::set_text>("set_text");
}
