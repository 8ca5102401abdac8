#pragma once
// The attack button's combo: one chain of hits per weapon type. A press starts the
// chain or, inside the window after a hit, plays the next hit; waiting past the
// window (or finishing the last hit) returns to the first hit. The player's
// `AttackSystem`; its attack type follows the weapon the player holds.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

#include <string>
#include <vector>

namespace lp {
class Animator;
}

class KolvekDevComboAttack : public lp::Behaviour {
public:
    struct AtkAnim {
        std::string AnimName;   // the state to play; taken from the clip's name on the first frame
        std::string AnimClip;   // clip of the character's animation
        float AnimTotalTime = 0;        // clip length, seconds
        float AnimTimeMultipler = 1;    // playback speed of the hit
        float AnimDelayExit = 0;        // 0..1: how far before the hit's end the next press is due
    };
    struct TypeATK {
        std::string AtkName;
        float DelayExit = 0;
        float AddTimeATK = 0;
        std::vector<AtkAnim> AnimATK;
        lp::SceneEvent EventATK;
    };

    lp::Ref<lp::Animator> anim;  // empty: the chosen character's animator
    std::int32_t IdTypeAttack = 0;
    bool IsATK = false;
    bool CanATK = true;
    std::int32_t CountATK = 0;
    std::vector<TypeATK> AttackType;
    float SaveTimeContinue = 0;
    float TimeAttack = 0;

    void on_start() override;
    void on_update() override;

    void v_ATK();
    void v_ResetTimeAttack();

    // Seconds from a hit's start to its continue point.
    static float continue_time(const AtkAnim& hit);

private:
    lp::Animator* animator() const;
    const TypeATK* current_chain() const;
};
