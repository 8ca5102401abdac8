#pragma once
// Key names as the game's data and scripts write them: SDL's name with the spaces
// taken out ("Left Shift" -> "LeftShift"; "Space", "Return", "A", "1", "F11").
#include <string>
#include <string_view>

namespace lp {

std::string key_name_without_spaces(std::string_view sdl_name);
// The name of an SDL keycode; empty for a key without a name.
std::string key_name(int sdl_keycode);

} // namespace lp
