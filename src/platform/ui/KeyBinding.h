#pragma once
// A keyboard shortcut for an on-screen button: the key presses the button (its press
// list and its click) and releasing the key releases it, so Space jumps and Left
// Shift runs exactly like the buttons do.
#include "platform/ui/Button.h"

namespace lp {

class KeyBinding : public Behaviour {
public:
    std::string key;          // SDL key name without spaces: "Space", "LeftShift", "C"
    Ref<Button> button;       // this entity's own button when empty

    void on_start() override;
    void on_update() override;
};

} // namespace lp
