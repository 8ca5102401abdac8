/*
 * Runs a chain of timed hits off one button. v_ATK starts or continues the chain and closes
 * CanATK; on_update then counts TimeAttack up from that press, reopens CanATK after a hit that has
 * a successor, and resets the chain once the wait is over. The player's AnimasiCustom and IsAttack
 * are shared state that stops the walking code from moving the body or replacing the swing.
 * on_start must run before the first press, because it fills in hit names and clip lengths.
 */
#include "player/KolvekDevComboAttack.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "player/KolvekDevKontrol3D.h"

#include <algorithm>

namespace {

KolvekDevKontrol3D* player() { return KolvekDevKontrol3D::instance.get(); }

// Both flags are needed: with AnimasiCustom alone, control() still steers the body from the
// joystick.
void set_player_attacking(bool on) {
    if (auto* p = player()) {
        p->AnimasiCustom = on;
        p->IsAttack = on;
    }
}

} // namespace

lp::Animator* KolvekDevComboAttack::animator() const {
    if (anim) return anim.get();
    auto* p = player();
    if (!p) return nullptr;
    if (p->anim) return p->anim.get();
    // Before the player's first frame: the animator of the character that will be shown.
    auto id = static_cast<std::size_t>(KolvekDevKontrol3D::IDKarakter);
    // A negative IDKarakter turns into a huge size_t and fails this bound check as well.
    return id < p->_Karakter.size() ? p->_Karakter[id].AnimKarakter.get() : nullptr;
}

const KolvekDevComboAttack::TypeATK* KolvekDevComboAttack::current_chain() const {
    // The player copies IDSenjata into IdTypeAttack each frame without a range check, so a weapon
    // that has no chain ends here as null.
    if (IdTypeAttack < 0 || static_cast<std::size_t>(IdTypeAttack) >= AttackType.size()) return nullptr;
    const TypeATK& t = AttackType[static_cast<std::size_t>(IdTypeAttack)];
    return t.AnimATK.empty() ? nullptr : &t;
}

float KolvekDevComboAttack::continue_time(const AtkAnim& hit) {
    // A speed of zero would never reach the continue point and lock the chain: play it at normal speed.
    float speed = hit.AnimTimeMultipler > 0 ? hit.AnimTimeMultipler : 1.0f;
    // A 1.2 s clip at speed 2 with AnimDelayExit 0.25 gives 1.2 / 2 * 0.75 = 0.45 s.
    return hit.AnimTotalTime / speed * (1.0f - hit.AnimDelayExit);
}

void KolvekDevComboAttack::on_start() {
    lp::Animator* a = animator();
    const lp::AnimDefinition* def = a && a->definition ? a->definition.get() : nullptr;
    for (TypeATK& t : AttackType)
        for (AtkAnim& hit : t.AnimATK) {
            hit.AnimName = hit.AnimClip;
            int clip = def ? def->find_clip(hit.AnimClip) : -1;
            if (clip >= 0)
                hit.AnimTotalTime = def->clips()[static_cast<std::size_t>(clip)].length;
            else
                lp::log::warn("combo {}: no clip '{}' to time the hit by", t.AtkName, hit.AnimClip);
        }
}

void KolvekDevComboAttack::v_ATK() {
    auto* p = player();
    // A jump or an emote also sets AnimasiCustom, so presses are refused during those too.
    if (!CanATK || (p && p->AnimasiCustom)) return;
    const TypeATK* chain = current_chain();
    if (!chain) return;
    set_player_attacking(true);
    if (IsATK) {
        CountATK += 1;
    } else {
        CountATK = 0;
        IsATK = true;
    }
    // Matters when the weapon changes mid-chain: index 3 carried into a two-hit chain becomes 1.
    // current_chain() does not return an empty chain, so the upper bound is at least 0.
    CountATK = std::clamp(CountATK, 0, static_cast<std::int32_t>(chain->AnimATK.size()) - 1);
    const AtkAnim& hit = chain->AnimATK[static_cast<std::size_t>(CountATK)];
    TimeAttack = 0;
    CanATK = false;
    SaveTimeContinue = continue_time(hit);
    if (lp::Animator* a = animator()) {
        // A one-shot hit holds its last pose; the same hit pressed again (a new chain
        // after Attack1, a one-hit chain) must swing again, not go on holding.
        if (a->current_state() == hit.AnimName) a->play("Idle");
        a->play(hit.AnimName);
    }
    chain->EventATK.raise();
    lp::log::debug("{}", chain->AtkName);
}

void KolvekDevComboAttack::on_update() {
    if (!IsATK) return;
    TimeAttack += lp::time().delta;
    const TypeATK* chain = current_chain();
    // The weapon can change to one without a chain during a hit; resetting here keeps the player
    // from staying locked in the attack flags.
    if (!chain) {
        v_ResetTimeAttack();
        return;
    }
    float t = TimeAttack, T = SaveTimeContinue;
    // With T = 0.45, AddTimeATK = 0.1 and DelayExit = 0.6, a middle hit takes the next press from
    // 0.55 s until 1.05 s, while the last hit has no window and resets at 0.75 s.
    bool last = CountATK >= static_cast<std::int32_t>(chain->AnimATK.size()) - 1;
    if (last) {
        if (t >= T + chain->DelayExit * 0.5f) v_ResetTimeAttack();
    } else if (!CanATK) {
        if (t >= T + chain->AddTimeATK) {
            CanATK = true;
            // The player may walk during the window, but IsATK stays true so that the next press
            // still counts as a continuation.
            set_player_attacking(false);
        }
    } else if (t >= T + chain->DelayExit) {
        v_ResetTimeAttack();
    }
}

void KolvekDevComboAttack::v_ResetTimeAttack() {
    CountATK = 0;
    TimeAttack = 0;
    IsATK = false;
    CanATK = true;
    set_player_attacking(false);
}

using CA = KolvekDevComboAttack;

LP_RECORD(CA::AtkAnim) {
    c.field<&CA::AtkAnim::AnimName>("AnimName");
    c.field<&CA::AtkAnim::AnimClip>("AnimClip");
    c.field<&CA::AtkAnim::AnimTotalTime>("AnimTotalTime");
    c.field<&CA::AtkAnim::AnimTimeMultipler>("AnimTimeMultipler");
    c.field<&CA::AtkAnim::AnimDelayExit>("AnimDelayExit");
}
LP_RECORD(CA::TypeATK) {
    c.field<&CA::TypeATK::AtkName>("AtkName");
    c.field<&CA::TypeATK::DelayExit>("DelayExit");
    c.field<&CA::TypeATK::AddTimeATK>("AddTimeATK");
    c.field<&CA::TypeATK::AnimATK>("AnimATK");
    c.field<&CA::TypeATK::EventATK>("EventATK");
}
LP_BEHAVIOUR(KolvekDevComboAttack, lp::Behaviour) {
    c.field<&CA::anim>("anim");
    c.field<&CA::IdTypeAttack>("IdTypeAttack");
    c.field<&CA::IsATK>("IsATK");
    // Has to start true: while IsATK is false on_update returns early, so nothing there would
    // reopen a closed CanATK.
    c.field<&CA::CanATK>("CanATK");
    c.field<&CA::CountATK>("CountATK");
    c.field<&CA::AttackType>("AttackType");
    c.field<&CA::SaveTimeContinue>("SaveTimeContinue");
    c.field<&CA::TimeAttack>("TimeAttack");
    c.op<&CA::v_ATK>("v_ATK");
    c.op<&CA::v_ResetTimeAttack>("v_ResetTimeAttack");
}
