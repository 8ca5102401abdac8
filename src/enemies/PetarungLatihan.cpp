/*
 * Alternates a pause of Jeda seconds with one play of the NamaSerangan clip. on_update counts
 * either the pause in s or the swing in attack_left_, never both in one frame. The volumes in
 * Serangan are switched by v_AttackOn and v_AttackOff, and all are put off at start and after each
 * swing.
 */
#include "enemies/PetarungLatihan.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

void PetarungLatihan::on_start() {
    if (!anim) anim = get<lp::Animator>();
    for (std::size_t i = 0; i < Serangan.size(); ++i) switch_volume(static_cast<std::int32_t>(i), false);
}

void PetarungLatihan::on_update() {
    float dt = lp::time().delta;
    // Negative means no swing is running; the initial -1 makes the first update count the pause.
    if (attack_left_ >= 0) {
        attack_left_ -= dt;
        if (attack_left_ < 0) {
            // A swing cut short must not leave a fist armed.
            for (std::size_t i = 0; i < Serangan.size(); ++i) switch_volume(static_cast<std::int32_t>(i), false);
            if (anim) anim->play("Idle");
        }
        return;
    }
    // The pause runs only between swings: with Jeda 3 and a 1 s clip, a new swing starts about
    // every 4 s.
    s += dt;
    if (s < Jeda || !anim) return;
    s = 0;
    anim->play(NamaSerangan);
    attack_left_ = anim->current_clip_length();
}

void PetarungLatihan::v_AttackOn(std::int32_t id) { switch_volume(id, true); }

void PetarungLatihan::v_AttackOff(std::int32_t id) { switch_volume(id, false); }

void PetarungLatihan::switch_volume(std::int32_t id, bool on) {
    // An id outside the list is ignored, so an event number without a volume does nothing.
    if (id < 0 || static_cast<std::size_t>(id) >= Serangan.size()) return;
    if (auto& v = Serangan[static_cast<std::size_t>(id)]) v->set_active(on);
}

using PL = PetarungLatihan;

LP_BEHAVIOUR(PetarungLatihan, lp::Behaviour) {
    c.field<&PL::anim>("anim");
    c.field<&PL::Serangan>("Serangan");
    c.field<&PL::NamaSerangan>("NamaSerangan");
    c.field<&PL::Jeda>("Jeda");
    c.field<&PL::s>("s");
    c.op<&PL::v_AttackOn>("v_AttackOn");
    c.op<&PL::v_AttackOff>("v_AttackOff");
}
