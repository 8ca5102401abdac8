#pragma once
// Fades and locks a whole branch of the UI at once: `alpha` multiplies the colours of
// everything below; with `interactable` off the branch still catches pointers (so a
// faded-out panel does not let touches through to the world) but its widgets get no
// presses; with `blocks_pointer` off pointers pass through it entirely.
#include "platform/core/Behaviour.h"

namespace lp {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocks_pointer = true;

    void set_alpha(float a) { alpha = a; }
    void set_interactable(bool on) { interactable = on; }
};

} // namespace lp
