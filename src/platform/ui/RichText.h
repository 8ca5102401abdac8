#pragma once
// Our own labels' small markup: <b>...</b> and <color=#rrggbb>...</color> (or
// #rrggbbaa), nested. A tag that is not one of these, or is badly formed, stays as
// text. Outside text never comes through here (labels read markup only when `rich`).
#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct TextRun {
    std::string text;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

namespace ui {

// Runs in order; `base` and `bold` are the label's own colour and weight. Runs next
// to each other with the same style are joined.
std::vector<TextRun> parse_rich_text(std::string_view text, Color base, bool bold);

} // namespace ui
} // namespace lp
