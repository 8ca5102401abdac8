/*
 * Registers the side marker so that data can set it.
 */
#include "enemies/AttackType.h"

LP_BEHAVIOUR(AttackType, lp::Behaviour) { c.field<&AttackType::TipeAtk>("TipeAtk"); }
