#pragma once
// On a state of the character's animation: while that state plays, a custom
// animation (jump, attack, emote) is over and the player's locomotion takes over.
#include "platform/anim/AnimStateBehaviour.h"

class Anim_Idle : public lp::AnimStateBehaviour {
public:
    void update(lp::AnimPlayer& player, float dt) override;
};
