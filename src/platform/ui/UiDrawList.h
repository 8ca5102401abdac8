#pragma once
// What the UI wants drawn this frame, in order (later items on top): plain data for
// the renderer. Rectangles are screen pixels with the origin at the bottom-left
// corner, y up (flip for a y-down batch). Colours already carry canvas-group alpha
// and button tints.
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <vector>

namespace lp {

class Entity;

enum class UiAlign { left, center, right };
enum class UiVAlign { top, middle, bottom };

struct UiDrawItem {
    enum class Kind { image, text } kind = Kind::image;
    UiRect rect;
    UiRect clip; // draw only inside this (the whole screen unless a parent clips)
    Color color{1, 1, 1, 1};
    const Entity* entity = nullptr; // who asked for it (debug overlay, tests)

    // ---- image
    std::string sprite; // empty: a plain colour box
    ImageFill fill = ImageFill::none;
    float fill_amount = 1;
    bool fill_from_end = false;
    bool preserve_aspect = false; // fit the sprite inside rect keeping its proportions

    // ---- text: `text` is the plain whole in `color` and `bold`; `runs` holds the
    // styled pieces of a rich label or a placeholder (empty: the whole text is one run)
    std::string text;
    std::vector<TextRun> runs;
    bool bold = false;
    float font_size = 28; // pixels on this screen
    UiAlign align = UiAlign::left;
    UiVAlign valign = UiVAlign::middle;
    bool wrap = true;
};

struct UiDrawList {
    Vec2 screen_size{0};
    std::vector<UiDrawItem> items;
};

} // namespace lp
