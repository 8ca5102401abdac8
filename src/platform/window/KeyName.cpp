/*
 * Builds key names by asking SDL for a keycode's name and dropping its spaces: "Keypad Enter"
 * becomes "KeypadEnter".
 */
#include "platform/window/KeyName.h"

#include <SDL_keyboard.h>

namespace lp {

std::string key_name_without_spaces(std::string_view sdl_name) {
    std::string out;
    out.reserve(sdl_name.size());
    for (char c : sdl_name)
        if (c != ' ') out += c;
    return out;
}

std::string key_name(int sdl_keycode) {
    return key_name_without_spaces(SDL_GetKeyName(static_cast<SDL_Keycode>(sdl_keycode)));
}

} // namespace lp
