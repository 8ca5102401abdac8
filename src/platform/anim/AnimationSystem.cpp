/*
 * Steps the enabled Animators, then the LegacyAnimations, once per call. Both lists may change
 * while a step runs: a removal then only nulls its entry, so indices hold, and compact drops the
 * nulls after both loops.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/LegacyAnimation.h"

#include <algorithm>

namespace lp {

LP_SUBSYSTEM(AnimationSystem);

namespace {

template <class T> void clear_entry(std::vector<T*>& list, T* a) {
    auto it = std::find(list.begin(), list.end(), a);
    if (it != list.end()) *it = nullptr;
}

} // namespace

void AnimationSystem::remove(Animator* a) {
    clear_entry(animators_, a);
    if (!stepping_) compact();
}

void AnimationSystem::remove(LegacyAnimation* a) {
    clear_entry(legacy_, a);
    if (!stepping_) compact();
}

std::size_t AnimationSystem::animator_count() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a != nullptr; }));
}

void AnimationSystem::compact() {
    std::erase(animators_, nullptr);
    std::erase(legacy_, nullptr);
}

void AnimationSystem::after_sequences(const Time& time) {
    stepping_ = true;
    // Animators enabled by an event of this step wait for the next frame.
    const std::size_t animators = animators_.size();
    // An index survives a push_back that reallocates the list mid-step; an iterator would not.
    for (std::size_t i = 0; i < animators; ++i) {
        if (Animator* a = animators_[i]) a->step(time);
    }
    // Read only now, so a LegacyAnimation enabled by an Animator's event above is still stepped
    // this frame; one enabled during this loop waits.
    const std::size_t legacy = legacy_.size();
    for (std::size_t i = 0; i < legacy; ++i) {
        if (LegacyAnimation* a = legacy_[i]) a->step(time);
    }
    stepping_ = false;
    compact();
}

} // namespace lp
