/*
 * Swaps the animator's definition once, at start; without an animator or any listed definitions,
 * nothing is changed.
 */
#include "player/RandomAnimation.h"

#include "platform/util/Random.h"

void RandomAnimation::on_start() {
    if (!_Anim || AnimatorController.empty()) return;
    _Anim->set_definition(AnimatorController[lp::Random::game().pick_index(AnimatorController.size())]);
}

LP_BEHAVIOUR(RandomAnimation, lp::Behaviour) {
    c.field<&RandomAnimation::_Anim>("_Anim");
    c.field<&RandomAnimation::AnimatorController>("AnimatorController");
}
