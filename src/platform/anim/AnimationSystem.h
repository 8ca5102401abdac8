#pragma once
// The animation part of the frame (after the timed sequences, before the
// after-every-frame calls): steps every enabled Animator and LegacyAnimation in the
// order they were enabled, which is scene order for a loaded scene. Animators enable
// into its lists and leave them when disabled, so inactive entities cost nothing.
#include "platform/core/Engine.h"

#include <vector>

namespace lp {

class Animator;
class LegacyAnimation;

class AnimationSystem : public Subsystem {
public:
    void after_sequences(const Time& time) override;

    void add(Animator* a) { animators_.push_back(a); }
    void remove(Animator* a);
    void add(LegacyAnimation* a) { legacy_.push_back(a); }
    void remove(LegacyAnimation* a);
    std::size_t animator_count() const;

private:
    void compact();

    // Entries of animators disabled during the step are cleared, then dropped after it.
    std::vector<Animator*> animators_;
    std::vector<LegacyAnimation*> legacy_;
    bool stepping_ = false;
};

} // namespace lp
