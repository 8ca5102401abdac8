#pragma once
// What the window hands the input layer each frame: plain values, no SDL types, so
// the input code (and its tests and play scripts) never needs SDL to make them.
#include <cstdint>
#include <string>

namespace lp {

struct WindowEvent {
    enum class Kind {
        quit,
        resized,          // width/height: window size; drawable_*: pixels
        focus_gained,
        focus_lost,
        key_down,         // key: "A", "Space", "LeftShift", "Return", "F11"; repeat set for auto-repeat
        key_up,
        text_input,       // text: UTF-8 typed characters
        mouse_down,       // button: 1 left, 2 middle, 3 right; x/y in drawable pixels
        mouse_up,
        mouse_move,       // x/y and dx/dy in drawable pixels
        mouse_wheel,      // dx/dy: wheel steps
        finger_down,      // finger: touch id; x/y in drawable pixels
        finger_move,
        finger_up,
        controller_axis,  // controller id, axis index (SDL order), value -1..1
        controller_button_down,
        controller_button_up,
    };

    Kind kind = Kind::quit;
    std::string key;      // key events
    std::string text;     // text input
    bool repeat = false;
    int button = 0;       // mouse button, controller button index
    std::int64_t finger = 0;
    int controller = 0;
    int axis = 0;
    float value = 0;      // controller axis value
    float x = 0, y = 0;   // pointer position in drawable pixels (top-left origin)
    float dx = 0, dy = 0;
    int width = 0, height = 0;
    int drawable_width = 0, drawable_height = 0;
};

} // namespace lp
