/*
 * Passes measuring to the installed function or, without one, to a rule built on the widest line
 * and the number of lines: "ab\nabc" at size 10 gives 16.5 by 24.
 */
#include "platform/ui/TextMeasure.h"

#include <algorithm>

namespace lp::ui {
namespace {

TextMeasureFn& fn() {
    static TextMeasureFn f = nullptr;
    return f;
}

Vec2 rough_measure(std::string_view text, float size, bool) {
    // lines starts at 1, so an empty text is still one line tall.
    std::size_t widest = 0, line = 0, lines = 1;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            line = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) { // count characters, not bytes
            widest = std::max(widest, ++line);
        }
    }
    return {0.55f * size * static_cast<float>(widest), 1.2f * size * static_cast<float>(lines)};
}

} // namespace

Vec2 measure_text(std::string_view text, float font_size, bool bold) {
    return (fn() ? fn() : rough_measure)(text, font_size, bold);
}

void set_text_measure_fn(TextMeasureFn f) {
    fn() = f;
}

} // namespace lp::ui
