#pragma once
// On an idle state: each time it is entered, picks one of the five idle variations.
#include "platform/anim/AnimStateBehaviour.h"

class RandomEmote : public lp::AnimStateBehaviour {
public:
    void enter(lp::AnimPlayer& player) override;
};
