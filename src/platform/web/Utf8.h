#pragma once
// Web text must be UTF-8: anything else (a binary file, a Latin-1 page) is refused
// rather than shown to the player as mojibake.
#include <string_view>

namespace lp::web {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

} // namespace lp::web
