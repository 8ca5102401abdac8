#pragma once
// Input as data: the window and input scripts feed the same events, the engine moves
// them into the frame's state, behaviours query it. Keys use names without spaces
// ("LeftShift", "Space", "Return", "W", "1"). A key press is seen by every-frame code
// in its frame and by exactly one physics step (the next one that runs).
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lp {

struct Pointer {
    int id = 0;          // touch id, or -1 for the mouse
    Vec2 position{0};    // pixels, origin bottom-left
    Vec2 delta{0};       // moved this frame
    bool pressed_this_frame = false;
    bool released_this_frame = false;
    bool held = false;
    bool scripted = false;  // pressed by an input script on a named element: not hit-tested
};

// Typing for text fields: the window turns text and editing keys (with key repeat)
// into these; the UI hands them to the field that has focus.
struct TextEdit {
    enum class Kind { insert, backspace, submit } kind = Kind::insert;
    std::string text;  // UTF-8, for insert
};

class Input {
public:
    // ---- feeding
    void key_down(std::string_view key);
    void key_up(std::string_view key);
    void pointer_down(int id, Vec2 pos, bool scripted = false);
    void pointer_move(int id, Vec2 pos);
    void pointer_up(int id, Vec2 pos);
    void set_axis_source(std::string_view axis, float value);  // a game controller
    // Scripts steer the joystick directly; nullopt hands it back to the keys.
    void set_joystick_override(std::optional<Vec2> v) { joystick_override_ = v; }
    void set_screen_size(Vec2 size) { screen_size_ = size; }
    // Typed text and editing keys, seen in the next frame (for text fields).
    void text_typed(std::string_view utf8) { pending_text_.push_back({TextEdit::Kind::insert, std::string(utf8)}); }
    void text_backspace() { pending_text_.push_back({TextEdit::Kind::backspace, {}}); }
    void text_submit() { pending_text_.push_back({TextEdit::Kind::submit, {}}); }

    // ---- engine plumbing
    void begin_frame();
    void set_in_fixed_step(bool on) { in_fixed_ = on; }
    void after_fixed_step();
    void clear();

    // ---- queries
    bool key(std::string_view k) const;
    bool key_pressed(std::string_view k) const;
    bool key_released(std::string_view k) const;
    // "Horizontal", "Vertical" (A/D, W/S, arrows, controller), "Jump" (Space, controller).
    float axis(std::string_view name) const;
    // The keyboard's joystick value (WASD / arrows), or the script's override.
    Vec2 keyboard_joystick() const;
    const std::optional<Vec2>& joystick_override() const { return joystick_override_; }
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* find_pointer(int id) const;
    const Pointer* primary_pointer() const;  // the first held or just released pointer
    Vec2 screen_size() const { return screen_size_; }
    // Typing of this frame, in order.
    const std::vector<TextEdit>& text_edits() const { return text_edits_; }

private:
    struct Event {
        enum class Kind { key_down, key_up, pointer_down, pointer_move, pointer_up } kind;
        std::string key;
        int id = 0;
        Vec2 pos{0};
        bool scripted = false;
    };
    std::vector<Event> pending_;
    std::vector<TextEdit> pending_text_, text_edits_;
    std::unordered_set<std::string> held_, pressed_, released_, pressed_fixed_, released_fixed_;
    std::vector<Pointer> pointers_;
    std::vector<std::pair<std::string, float>> axis_sources_;
    std::optional<Vec2> joystick_override_;
    Vec2 screen_size_{1280, 720};
    bool in_fixed_ = false;
};

} // namespace lp
