#pragma once
// The marker on every volume whose touch can hurt an enemy (the player's fists and
// stick, stones, spit): it says whose side the hit came from.
#include "enemies/DataGroup.h"
#include "platform/core/Behaviour.h"

class AttackType : public lp::Behaviour {
public:
    DataGroup TipeAtk = DataGroup::Player;
};
