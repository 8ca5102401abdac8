#pragma once
// One attack of an enemy: its name for the log, its cooldown, and what it does (a
// scene event picked by weight each time it fires).
#include "platform/core/SceneEvent.h"
#include "platform/extras/WeightedList.h"

#include <cstdint>
#include <string>

struct DataATK {
    std::string NamaATK;
    bool IsReadyToUse = true;
    float CdAttack = 0;
    float CdNow = 0;
    lp::WeightedList<lp::SceneEvent> _RandomAttack;

    // One cooldown step: a used attack is ready again once CdNow reaches CdAttack.
    void tick(float dt);
};
