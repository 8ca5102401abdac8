#pragma once
// An enemy a spawn area placed, and the spawn point it stands on.
#include "platform/core/Entity.h"

#include <cstdint>

struct DataMusuh {
    std::int32_t IDMusuh = 0;
    lp::Ref<lp::Entity> Musuh;
};
