/*
 * Turns a queue of input events into state that stays fixed for a frame. Feeding calls only append
 * to pending_; begin_frame replays them in arrival order into the held keys, the press and release
 * sets and the pointer list, which the queries read. Key edges are stored twice, once for the
 * frame and once for physics steps, and in_fixed_ selects the set a query sees. Axis sources and
 * the joystick override skip the queue and act at once.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace lp {

void Input::key_down(std::string_view key) { pending_.push_back({Event::Kind::key_down, std::string(key)}); }
void Input::key_up(std::string_view key) { pending_.push_back({Event::Kind::key_up, std::string(key)}); }
void Input::pointer_down(int id, Vec2 pos, bool scripted) {
    pending_.push_back({Event::Kind::pointer_down, {}, id, pos, scripted});
}
void Input::pointer_move(int id, Vec2 pos) { pending_.push_back({Event::Kind::pointer_move, {}, id, pos}); }
void Input::pointer_up(int id, Vec2 pos) { pending_.push_back({Event::Kind::pointer_up, {}, id, pos}); }

void Input::set_axis_source(std::string_view axis, float value) {
    for (auto& [n, v] : axis_sources_)
        if (n == axis) {
            v = value;
            return;
        }
    axis_sources_.emplace_back(std::string(axis), value);
}

// Call once per frame before the queries. Last frame's edges and deltas must go before the queue
// is replayed, or they would show up twice.
void Input::begin_frame() {
    pressed_.clear();
    released_.clear();
    // Pointers released last frame are gone now.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.held; }),
                    pointers_.end());
    for (auto& p : pointers_) {
        p.pressed_this_frame = false;
        p.delta = Vec2(0);
    }
    for (const auto& e : pending_) {
        switch (e.kind) {
        case Event::Kind::key_down:
            // insert reports false for a key already held, so key repeat makes no second press. A
            // down and an up in one batch leave the key both pressed and released, but not held.
            if (held_.insert(e.key).second) {
                pressed_.insert(e.key);
                // This set is not cleared per frame: a press made in a frame without a physics
                // step waits until after_fixed_step.
                pressed_fixed_.insert(e.key);
            }
            break;
        case Event::Kind::key_up:
            if (held_.erase(e.key)) {
                released_.insert(e.key);
                released_fixed_.insert(e.key);
            }
            break;
        case Event::Kind::pointer_down: {
            auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.id == e.id; });
            if (it == pointers_.end()) {
                pointers_.push_back({e.id, e.pos, Vec2(0), true, false, true, e.scripted});
            } else {
                // The id is still listed, for example after an up and a down in the same batch.
                // Reusing the entry keeps ids unique.
                it->position = e.pos;
                it->held = true;
                it->pressed_this_frame = true;
                it->released_this_frame = false;
            }
            break;
        }
        case Event::Kind::pointer_move:
            for (auto& p : pointers_)
                if (p.id == e.id) {
                    // Moves add up: from x 10 to 14 and then to 20 gives a delta of 10. Moves for
                    // an unlisted id are ignored.
                    p.delta += e.pos - p.position;
                    p.position = e.pos;
                }
            break;
        case Event::Kind::pointer_up:
            for (auto& p : pointers_)
                if (p.id == e.id) {
                    p.delta += e.pos - p.position;
                    p.position = e.pos;
                    // The entry stays listed for the rest of the frame so that the release can be
                    // seen; the next begin_frame removes it.
                    p.held = false;
                    p.released_this_frame = true;
                }
            break;
        }
    }
    pending_.clear();
    // The swap hands over the queued edits, and the clear then drops last frame's.
    text_edits_.swap(pending_text_);
    pending_text_.clear();
}

void Input::after_fixed_step() {
    pressed_fixed_.clear();
    released_fixed_.clear();
}

// Axis sources and the screen size are kept.
void Input::clear() {
    pending_.clear();
    pending_text_.clear();
    text_edits_.clear();
    held_.clear();
    pressed_.clear();
    released_.clear();
    pressed_fixed_.clear();
    released_fixed_.clear();
    pointers_.clear();
    joystick_override_.reset();
}

bool Input::key(std::string_view k) const { return held_.count(std::string(k)) > 0; }

bool Input::key_pressed(std::string_view k) const {
    return (in_fixed_ ? pressed_fixed_ : pressed_).count(std::string(k)) > 0;
}

bool Input::key_released(std::string_view k) const {
    return (in_fixed_ ? released_fixed_ : released_).count(std::string(k)) > 0;
}

Vec2 Input::keyboard_joystick() const {
    if (joystick_override_) return *joystick_override_;
    Vec2 v{0};
    if (key("A") || key("Left")) v.x -= 1;
    if (key("D") || key("Right")) v.x += 1;
    if (key("S") || key("Down")) v.y -= 1;
    if (key("W") || key("Up")) v.y += 1;
    for (const auto& [n, val] : axis_sources_) {
        // A source at zero leaves the keys' value alone, so an idle stick does not block the
        // keyboard.
        if (n == "Horizontal" && val != 0) v.x = val;
        if (n == "Vertical" && val != 0) v.y = val;
    }
    // W and D together give (1, 1), which becomes about (0.71, 0.71), so diagonals are not
    // stronger. Shorter vectors keep their length.
    if (glm::length(v) > 1) v = glm::normalize(v);
    return v;
}

float Input::axis(std::string_view name) const {
    // A non-zero source wins here even over the joystick override, and is returned without
    // normalising.
    for (const auto& [n, val] : axis_sources_)
        if (n == name && val != 0) return val;
    if (name == "Horizontal") return keyboard_joystick().x;
    if (name == "Vertical") return keyboard_joystick().y;
    if (name == "Jump") return key("Space") ? 1.0f : 0.0f;
    return 0;
}

const Pointer* Input::find_pointer(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// New pointers go to the back and removal keeps the order, so the front is the oldest one listed.
const Pointer* Input::primary_pointer() const { return pointers_.empty() ? nullptr : &pointers_.front(); }

} // namespace lp
