#pragma once
// Turns what the window reports into the engine's input, the same data input scripts
// feed: keys by name (auto-repeat only for editing text), the mouse as pointer -1 and
// each finger as the smallest free pointer id from 0 while it is down, positions in
// drawable pixels from the bottom-left corner. A game controller plays like the
// keyboard: left stick -> the "Horizontal"/"Vertical" axes, A -> Space (jump),
// X -> J (attack), B -> E (action), Y -> C (camera), left shoulder or stick click ->
// LeftShift (run), d-pad up/right/down/left -> skills 1 to 4, Start and Back -> Escape.
// Losing focus lets go of everything held, so no key sticks down behind an alt-tab.
// No SDL here beyond controller button numbers, so tests build events by hand.
#include "platform/core/Input.h"
#include "platform/window/WindowEvent.h"

#include <cstdint>
#include <map>
#include <string>

namespace lp {

class InputTranslator {
public:
    static constexpr float stick_dead_zone = 0.15f;

    // The drawable height in pixels, for flipping y (the window's events are y-down).
    void set_screen_height(float h) { screen_h_ = h; }
    void apply(const WindowEvent& e, Input& in);
    // Lets go of every key, pointer and stick (focus lost, window closing).
    void release_all(Input& in);

    // Front-end keys seen since the last call: F12 (screenshot) and F3 (debug overlay).
    bool take_screenshot_request();
    bool take_debug_toggle();

    // The key a controller button plays; empty for an unmapped button.
    static std::string controller_key(int sdl_button);

private:
    Vec2 flip(float x, float y) const { return {x, screen_h_ - y}; }
    void press(Input& in, const std::string& key);
    void release(Input& in, const std::string& key);
    int finger_id(std::int64_t finger, bool allocate);

    float screen_h_ = 720;
    std::map<std::string, int> held_;  // key -> how many sources hold it (keyboard, controllers)
    std::map<std::int64_t, int> fingers_;
    bool mouse_held_ = false;
    Vec2 mouse_{0};
    Vec2 stick_{0};
    bool screenshot_ = false, debug_ = false;
};

} // namespace lp
