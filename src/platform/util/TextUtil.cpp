/*
 * Cuts text into pieces that own their characters and reads whole decimal integers. split_lines is
 * split with a newline; parse_int trims white space first and then demands that all the remaining
 * characters belong to the number.
 */
#include "platform/util/TextUtil.h"

#include <charconv>

namespace lp::text {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> pieces;
    for (;;) {
        const auto at = text.find(sep);
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        // When the separator was the last character, the view is now empty and the next pass adds
        // one empty piece: "a," gives "a" and "".
        text.remove_prefix(at + 1);
    }
}

std::vector<std::string> split_lines(std::string_view text) {
    return split(text, '\n');
}

std::optional<std::int32_t> parse_int(std::string_view text) {
    text = trim(text);
    // from_chars takes a leading '-' but not '+'; a '+' must be followed by a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end refuses trailing characters: "12x" reads 12 but stops at the x.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace lp::text
