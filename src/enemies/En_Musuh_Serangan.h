#pragma once
// Sits on an enemy's animated model and answers its attack clips' events: it switches
// the fist, stick and foot hit volumes on and off at the frames the clips name, and
// lets a stone go at the thrower's release frame. A hit, a throw into the air or a
// defeat can cut a clip short, so v_AttackOffSemua switches every volume off.
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"

#include <cstdint>
#include <vector>

class En_Musuh_Movement;

class En_Musuh_Serangan : public lp::Behaviour {
public:
    // 0: right hand (and a held stick), 1: left hand, 2: right foot.
    std::vector<lp::Ref<lp::Entity>> HitBox;
    lp::Ref<En_Musuh_Movement> Otak;  // whose target a stone flies at
    std::vector<lp::Prefab> ObjLempar;
    lp::Ref<lp::Entity> TmptLempar;
    float CepatTembakan = 9;
    float TinggiTembakan = 2;
    float UmurPeluru = 5;

    void v_AttackOn(std::int32_t id);
    void v_AttackOff(std::int32_t id);
    void v_AttackOffSemua();
    void SpawnPeluru(std::int32_t IdSerangan);
};
