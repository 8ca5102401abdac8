#pragma once
// Which side a hit belongs to. A receiver ignores hits of its own side, and only the
// player's hits are rolled by the player's stats.
#include "platform/core/Reflect.h"

enum class DataGroup { Player, Npc, Enemy1, Enemy2, Enemy3 };

LP_ENUM(DataGroup, "Player", "Npc", "Enemy1", "Enemy2", "Enemy3");
