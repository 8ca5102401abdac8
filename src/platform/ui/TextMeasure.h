#pragma once
// How big a text is on the screen, for the caret and for code that sizes elements
// to their text. The renderer installs its font's measure; until then a rough rule
// stands in: each character 0.55 of the size wide, lines 1.2 of the size tall.
#include "platform/core/Math.h"

#include <string_view>

namespace lp::ui {

using TextMeasureFn = Vec2 (*)(std::string_view text, float font_size, bool bold);
Vec2 measure_text(std::string_view text, float font_size, bool bold = false);
void set_text_measure_fn(TextMeasureFn fn);

} // namespace lp::ui
