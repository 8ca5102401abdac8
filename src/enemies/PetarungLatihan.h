#pragma once
// A sparring partner on the arena: on the fighter's model, it throws its attack every
// few seconds and answers the attack clip's events by switching its fist volumes on
// and off, so the player can practise being hit (and dodging) before real enemies
// roam. Its fist volumes carry the tag the player's damage table knows.
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace lp {
class Animator;
}

class PetarungLatihan : public lp::Behaviour {
public:
    lp::Ref<lp::Animator> anim;
    std::vector<lp::Ref<lp::Entity>> Serangan;  // hit volumes by the clip events' number
    std::string NamaSerangan = "Attack1";
    float Jeda = 3;
    float s = 0;

    void on_start() override;
    void on_update() override;

    void v_AttackOn(std::int32_t id);
    void v_AttackOff(std::int32_t id);

private:
    void switch_volume(std::int32_t id, bool on);
    float attack_left_ = -1;
};
