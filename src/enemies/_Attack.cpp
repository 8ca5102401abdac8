/*
 * Picks one ready attack from a group, marks it used and raises one of its events. v_Attack
 * changes the list's own entry through the pointer from GetAtkAcak, not a copy.
 */
#include "enemies/_Attack.h"

#include "platform/core/Log.h"
#include "platform/util/Random.h"

DataATK* _Attack::GetAtkAcak() {
    // Only ready entries are drawn from: with three attacks and the second on cooldown, below(2)
    // picks the first or the third.
    std::vector<DataATK*> ready;
    for (DataATK& a : ATK)
        if (a.IsReadyToUse) ready.push_back(&a);
    if (ready.empty()) return nullptr;
    return ready[lp::Random::game().below(ready.size())];
}

bool _Attack::IsAdakahYangReady() const {
    for (const DataATK& a : ATK)
        if (a.IsReadyToUse) return true;
    return false;
}

bool _Attack::v_Attack() {
    DataATK* atk = GetAtkAcak();
    if (!atk) return false;
    // Cleared before the event is raised, so a call that fires this group again finds this attack
    // already spent.
    atk->IsReadyToUse = false;
    // Copy the event before raising it: its calls may reach back into this list.
    if (const lp::SceneEvent* e = atk->_RandomAttack.pick()) {
        lp::SceneEvent chosen = *e;
        chosen.raise();
    }
    lp::log::debug("Serang : {}", atk->NamaATK);
    return true;
}

LP_RECORD(_Attack) {
    c.field<&_Attack::AttackKey>("AttackKey");
    c.field<&_Attack::ATK>("ATK");
}
