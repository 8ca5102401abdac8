/*
 * Writes a whole number from 0 to 4, as a float, into the IdleAnim parameter.
 */
#include "player/RandomEmote.h"

#include "platform/anim/AnimPlayer.h"
#include "platform/util/Random.h"

void RandomEmote::enter(lp::AnimPlayer& player) {
    player.set_float("IdleAnim", static_cast<float>(lp::Random::game().range_int(0, 4)));
}

LP_ANIM_STATE_BEHAVIOUR(RandomEmote, "RandomEmote");
