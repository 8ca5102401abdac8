#pragma once
// A move set up in the scene file rather than in code: carts that roll to their
// stall, signs that slide in. Moves its entity to `to` (world, or local with
// `local`) over `seconds` with `ease` after `delay`, on its first frame (with
// `play_on_start`) or whenever `play` is called; each play starts from where the entity
// stands then.
#include "platform/core/Behaviour.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace lp {

class PositionTween : public Behaviour {
public:
    Vec3 to{0};
    float seconds = 1;
    float delay = 0;
    Ease ease = default_ease;
    bool local = false;
    bool unscaled = false;
    bool play_on_start = true;

    void play();
    void kill() { handle_.kill(); }
    bool running() const { return handle_.running(); }

    void on_start() override;

private:
    TweenHandle handle_;
};

} // namespace lp
