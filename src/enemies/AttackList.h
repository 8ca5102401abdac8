#pragma once
// The attack groups an enemy uses during one phase of its fight.
#include "enemies/_Attack.h"

#include <string>
#include <vector>

struct AttackList {
    std::string Nama;
    std::vector<_Attack> _attacklist;
};
