#pragma once
// A one-line text field. It is a label (so scripts and dumps read its text like any
// label's) that the player types into while it has focus: a press on it takes focus,
// a press anywhere else gives it up. Typed text is checked as UTF-8 and loses control
// characters; `character_limit` (0: none) counts characters, not bytes. Typing raises
// on_changed with the whole text, Return raises on_submit; text set from code (as on
// any label) raises neither. While empty it shows the placeholder instead.
#include "platform/core/Input.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Label.h"

namespace lp {

class TextInput : public Label {
public:
    std::string placeholder;
    Color placeholder_color{0.6f, 0.6f, 0.6f, 1};
    std::int32_t character_limit = 0;
    bool interactable = true;
    SceneEvent on_changed;
    SceneEvent on_submit;

    bool focused() const { return focused_; }
    void focus();
    void blur();
    void set_interactable(bool on);

    // One piece of typing (the UI system hands over the frame's typing while focused).
    void apply(const TextEdit& edit);

    void on_pointer_down(const PointerEvent&) override { focus(); }
    void on_disable() override { blur(); }

private:
    bool focused_ = false;
};

} // namespace lp
