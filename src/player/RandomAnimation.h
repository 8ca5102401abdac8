#pragma once
// Gives an animator one of several state machines at random on its first frame, so
// a crowd of the same model does not move in step.
#include "platform/anim/Animator.h"

#include <vector>

class RandomAnimation : public lp::Behaviour {
public:
    lp::Ref<lp::Animator> _Anim;
    std::vector<lp::Asset<lp::AnimDefinition>> AnimatorController;

    void on_start() override;
};
