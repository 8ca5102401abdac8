/*
 * Runs an attack's cooldown: with CdAttack 2, steps of 0.5 make it ready on the fourth, and CdNow
 * returns to 0.
 */
#include "enemies/DataATK.h"

void DataATK::tick(float dt) {
    if (IsReadyToUse) return;
    CdNow += dt;
    if (CdNow >= CdAttack) {
        CdNow = 0;
        IsReadyToUse = true;
    }
}

LP_RECORD(DataATK) {
    c.field<&DataATK::NamaATK>("NamaATK");
    c.field<&DataATK::IsReadyToUse>("IsReadyToUse");
    c.field<&DataATK::CdAttack>("CdAttack");
    c.field<&DataATK::CdNow>("CdNow");
    c.field<&DataATK::_RandomAttack>("_RandomAttack");
}
