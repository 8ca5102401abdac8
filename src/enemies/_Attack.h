#pragma once
// A group of attacks an enemy uses in one distance band ("Near", "Med", "Far",
// "VeryFar"). Firing the group uses one of its ready attacks at random.
#include "enemies/DataATK.h"

#include <string>
#include <vector>

struct _Attack {
    std::string AttackKey;
    std::vector<DataATK> ATK;

    // A ready attack, each ready one equally likely; nullptr when none is ready
    // (two wind-ups of one group can both reach their pick with one attack left).
    DataATK* GetAtkAcak();
    bool IsAdakahYangReady() const;
    // Uses a ready attack: puts it on cooldown, raises one of its actions by weight and
    // logs "Serang : " with its name. False when nothing was ready.
    bool v_Attack();
};
