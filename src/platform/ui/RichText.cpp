/*
 * Turns marked-up label text into styled runs in one pass from left to right. A stack of colours
 * and a count of open bold tags hold the current style, and the text between tags goes through
 * append, which joins neighbours of equal style. A tag that is not understood leaves its '<' in
 * the text, and reading goes on right after it.
 */
#include "platform/ui/RichText.h"

#include <optional>

namespace lp::ui {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"; the alpha multiplies the label's own.
std::optional<Color> parse_colour(std::string_view s, float base_alpha) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float parts[4] = {0, 0, 0, 1};
    // i steps over digit pairs, so i / 2 is the channel: "#ff8000" fills 255, 128 and 0 (over
    // 255), and alpha stays 1 without a fourth pair.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3] * base_alpha};
}

void append(std::vector<TextRun>& runs, std::string_view piece, const Color& c, bool bold) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().color == c && runs.back().bold == bold)
        runs.back().text += piece;
    else
        runs.push_back({std::string(piece), c, bold});
}

} // namespace

std::vector<TextRun> parse_rich_text(std::string_view text, Color base, bool bold) {
    std::vector<TextRun> runs;
    // The label's own colour stays at the bottom: a closing tag pops only while there is more than
    // one entry, so back() has something to return.
    std::vector<Color> colours{base};
    int bold_depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            append(runs, text.substr(i), colours.back(), bold || bold_depth > 0);
            break;
        }
        append(runs, text.substr(i, open - i), colours.back(), bold || bold_depth > 0);
        std::size_t close = text.find('>', open);
        // An unclosed '<' gives an empty tag, which matches nothing; it must end in the `continue`
        // below, since close is npos and cannot be stepped past.
        std::string_view tag =
            close == std::string_view::npos ? std::string_view{} : text.substr(open + 1, close - open - 1);
        bool known = true;
        if (tag == "b")
            ++bold_depth;
        else if (tag == "/b" && bold_depth > 0)
            --bold_depth;
        else if (tag == "/color" && colours.size() > 1)
            colours.pop_back();
        else if (tag.substr(0, 6) == "color=") {
            if (auto c = parse_colour(tag.substr(6), base.a))
                colours.push_back(*c);
            else
                known = false;
        } else
            known = false;
        if (!known) {
            append(runs, "<", colours.back(), bold || bold_depth > 0);
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    // Empty text, or text made of tags alone, still gives one run.
    if (runs.empty()) runs.push_back({std::string(), base, bold});
    return runs;
}

} // namespace lp::ui
