#pragma once
// A text label on a canvas. Text from outside (web lists, typed names) is shown as
// it is, never read as markup.
#include "platform/core/Behaviour.h"

namespace lp {

class Label : public Behaviour {
public:
    std::string text;
    float font_size = 28;
    Color color{1, 1, 1, 1};
    std::string align = "left";  // left, center, right
    bool bold = false;
    bool wrap = true;

    const std::string& get_text() const { return text; }
    void set_text(std::string t) { text = std::move(t); }
};

} // namespace lp
