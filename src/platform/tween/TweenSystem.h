#pragma once
// The tween part of the frame (right after the every-frame calls): owns the one
// tween manager of the engine and runs it on scaled time, and on unscaled time for
// tweens marked so. Tweens of the entity layer die with their targets, so a scene
// load ends those of the old scene by itself.
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace lp {

class TweenSystem : public Subsystem {
public:
    void after_update(const Time& time) override { manager_.update(time.delta, time.unscaled_delta); }

    TweenManager& manager() { return manager_; }
    // The running engine's tween system; nullptr when there is no engine or it was
    // made without subsystems.
    static TweenSystem* current();

private:
    TweenManager manager_;
};

} // namespace lp
