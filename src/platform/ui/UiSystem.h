#pragma once
// The UI's part of the frame (right after input is read): real pointers, touch or
// mouse, are hit-tested against the canvases, top-most first; the element pressed
// (or its nearest parent that handles pointers) gets pointer down, drags while held,
// pointer up when let go, and a click when let go over the same element. Pointers
// are followed by id, never by their place in the list. Pointers pressed by input
// scripts on a named element are delivered by the script itself and not hit-tested
// here, but they count as on the UI.
//
// Also hands the frame's typing to the text field with focus, and installs the
// layout's screen points for input scripts.
#include "platform/core/Engine.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiLayout.h"

namespace lp {

class UiSystem : public Subsystem {
public:
    int order() const override { return -50; } // before the physics and game subsystems look at pointers
    void on_engine_start(Engine& engine) override;
    void on_scene_unloading(Scene&) override;
    void before_frame(const Time&) override;

    // The pointer went down on a UI element (or was pressed there by a script) and is
    // held, or was let go this frame.
    bool pointer_over_ui(int id) const;
    TextInput* focused() const { return focused_.get(); }
    void set_focus(TextInput* field, bool on);
    // The layout of the last frame that needed one.
    const UiLayout& layout() const { return layout_; }

private:
    struct Press {
        int id = 0;
        Ref<Entity> target;
        bool over_ui = false;
        bool released = false;
    };
    Press* find(int id);
    void press(const Pointer& p);
    void release(const Pointer& p, Press& pr);
    const UiLayout& fresh_layout();

    Engine* engine_ = nullptr;
    UiLayout layout_;
    bool layout_fresh_ = false;
    std::vector<Press> presses_;
    Ref<TextInput> focused_;
};

namespace ui {

// For game code that must ignore touches meant for the UI (camera drags, taps on the world).
bool pointer_over_ui(int id);
// The element (or its nearest parent handling pointers) a press at p would reach.
Entity* press_target_at(Vec2 p);

// A text field gained or lost focus: the window shows or hides the on-screen keyboard.
using TextFocusFn = void (*)(bool focused, const UiRect& where);
void set_text_focus_fn(TextFocusFn fn);
void focus_changed(TextInput* field, bool focused);

} // namespace ui
} // namespace lp
