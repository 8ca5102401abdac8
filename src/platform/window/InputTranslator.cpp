/*
 * Feeds one window event at a time into Input. Keyboard keys and controller buttons share one
 * table of hold counts, so a key held by two sources goes down with the first and up with the
 * last. Mouse and fingers become pointers whose y is turned over using the drawable height, so
 * that height has to be right before pointer events come in. The screenshot and debug keys only
 * raise flags, which the caller collects through the take_ methods.
 */
#include "platform/window/InputTranslator.h"

#include <SDL_gamecontroller.h>

#include <cmath>
#include <utility>
#include <vector>

namespace lp {

std::string InputTranslator::controller_key(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "Space";
    case SDL_CONTROLLER_BUTTON_B: return "E";
    case SDL_CONTROLLER_BUTTON_X: return "J";
    case SDL_CONTROLLER_BUTTON_Y: return "C";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftShift";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "1";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "2";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "3";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "4";
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK: return "Escape";
    default: return {};
    }
}

// Space on the keyboard takes the count from 0 to 1 and sends key_down; button A then makes it 2
// and sends nothing.
void InputTranslator::press(Input& in, const std::string& key) {
    if (held_[key]++ == 0) in.key_down(key);
}

// A release without a recorded press is ignored, as when release_all emptied the table while the
// key was still physically down. From a count of 2, the first release leaves 1 and the key stays
// down.
void InputTranslator::release(Input& in, const std::string& key) {
    auto it = held_.find(key);
    if (it == held_.end()) return;
    if (--it->second <= 0) {
        held_.erase(it);
        in.key_up(key);
    }
}

int InputTranslator::finger_id(std::int64_t finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // -2 means an unknown finger and stays clear of the mouse's -1; callers go on only with ids
    // from 0 up.
    if (!allocate) return -2;
    int id = 0;
    // The map is ordered by finger, not by id, so each clash tries the next id and scans again.
    // With ids 0 and 2 in use, 0 clashes and 1 is returned.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [f, used] : fingers_)
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_[finger] = id;
    return id;
}

static float dead_zone(float v) {
    return std::fabs(v) < InputTranslator::stick_dead_zone ? 0.f : v;
}

void InputTranslator::apply(const WindowEvent& e, Input& in) {
    using K = WindowEvent::Kind;
    switch (e.kind) {
    case K::key_down:
        // Repeats only type: a held key is one press for the game.
        if (e.key == "Backspace") in.text_backspace();
        // Counting repeats in held_ would leave the key down after its single key_up.
        if (e.repeat) break;
        if (e.key == "Return" || e.key == "KeypadEnter") in.text_submit();
        if (e.key == "F12") screenshot_ = true;
        if (e.key == "F3") debug_ = true;
        press(in, e.key);
        break;
    case K::key_up: release(in, e.key); break;
    case K::text_input: in.text_typed(e.text); break;
    case K::mouse_down:
        if (e.button != 1) break;  // the left button is the finger; the others are free for later
        mouse_held_ = true;
        mouse_ = flip(e.x, e.y);
        in.pointer_down(-1, mouse_);
        break;
    case K::mouse_move:
        mouse_ = flip(e.x, e.y);
        if (mouse_held_) in.pointer_move(-1, mouse_);
        break;
    case K::mouse_up:
        // An up without a recorded down is dropped, for example after release_all has already
        // lifted the pointer.
        if (e.button != 1 || !mouse_held_) break;
        mouse_held_ = false;
        mouse_ = flip(e.x, e.y);
        in.pointer_up(-1, mouse_);
        break;
    case K::finger_down: in.pointer_down(finger_id(e.finger, true), flip(e.x, e.y)); break;
    case K::finger_move:
        if (int id = finger_id(e.finger, false); id >= 0) in.pointer_move(id, flip(e.x, e.y));
        break;
    case K::finger_up:
        if (int id = finger_id(e.finger, false); id >= 0) {
            in.pointer_up(id, flip(e.x, e.y));
            fingers_.erase(e.finger);
        }
        break;
    case K::controller_axis:
        if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stick_.x = dead_zone(e.value);
            in.set_axis_source("Horizontal", stick_.x);
        } else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            stick_.y = -dead_zone(e.value);  // the stick's y grows downwards
            in.set_axis_source("Vertical", stick_.y);
        }
        break;
    case K::controller_button_down:
        if (std::string k = controller_key(e.button); !k.empty()) press(in, k);
        break;
    case K::controller_button_up:
        if (std::string k = controller_key(e.button); !k.empty()) release(in, k);
        break;
    case K::resized:
        // flip needs the new height at once: at 720, an event y of 700 becomes 20.
        screen_h_ = float(e.drawable_height);
        in.set_screen_size({float(e.drawable_width), float(e.drawable_height)});
        break;
    case K::focus_lost: release_all(in); break;
    case K::quit:
    case K::focus_gained:
    case K::mouse_wheel: break;
    }
}

void InputTranslator::release_all(Input& in) {
    // One key_up per key, whatever its count.
    for (const auto& [key, n] : held_) in.key_up(key);
    held_.clear();
    if (mouse_held_) in.pointer_up(-1, mouse_);
    mouse_held_ = false;
    for (const auto& [finger, id] : fingers_) {
        // fingers_ keeps ids but no positions, so the last position is asked from Input.
        const Pointer* p = in.find_pointer(id);
        in.pointer_up(id, p ? p->position : Vec2(0));
    }
    fingers_.clear();
    stick_ = Vec2(0);
    in.set_axis_source("Horizontal", 0);
    in.set_axis_source("Vertical", 0);
}

bool InputTranslator::take_screenshot_request() { return std::exchange(screenshot_, false); }
bool InputTranslator::take_debug_toggle() { return std::exchange(debug_, false); }

} // namespace lp
