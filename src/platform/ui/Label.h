#pragma once
// A text label on a canvas. Text from outside (web lists, typed names) is shown as
// it is, never read as markup: only labels of our own with `rich` on read the small
// markup set <b>...</b> and <color=#rrggbb>...</color> (anything else stays text).
#include "platform/core/Behaviour.h"

namespace lp {

class Label : public Behaviour {
public:
    std::string text;
    float font_size = 28;
    Color color{1, 1, 1, 1};
    std::string align = "left";    // left, center, right
    std::string valign = "middle"; // top, middle, bottom
    bool bold = false;
    bool wrap = true;
    bool rich = false;
    bool raycast_target = false; // labels let pointers through to what is behind unless asked

    const std::string& get_text() const { return text; }
    void set_text(std::string t) { text = std::move(t); }
    void set_color(Color c) { color = c; }
};

} // namespace lp
