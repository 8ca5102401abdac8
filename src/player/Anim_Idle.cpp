/*
 * Clears AnimasiCustom on the player at each update, or does nothing without a player.
 */
#include "player/Anim_Idle.h"

#include "player/KolvekDevKontrol3D.h"

void Anim_Idle::update(lp::AnimPlayer&, float) {
    if (KolvekDevKontrol3D::instance) KolvekDevKontrol3D::instance->AnimasiCustom = false;
}

LP_ANIM_STATE_BEHAVIOUR(Anim_Idle, "Anim_Idle");
