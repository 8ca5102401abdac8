#pragma once
// A training dummy on the arena: it takes the player's hits (rolled by the player's
// stats like a real opponent's), shows its name and health over its head, wobbles,
// and stands up again at full health when it is knocked out. It lets a player try
// combos, leaps and shots before any real enemy is about.
#include "enemies/NamaObject.h"
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace lp {
class DamageNumbers;
}

class BonekaLatihan : public lp::Behaviour {
public:
    // Damage a tagged hit deals before the player's stats are added.
    struct SeranganMasuk {
        std::string NamaTag;
        std::int32_t AtkDasar = 0;
    };

    NamaObject InfoDarah;
    std::int32_t MaxDarah = 100;
    std::int32_t Darah = 100;
    std::vector<SeranganMasuk> ListSerangan;
    lp::Ref<lp::DamageNumbers> TeksDamage;
    lp::Ref<lp::Entity> Badan;  // the part that wobbles when hit
    std::int32_t JumlahKena = 0;

    void on_start() override;
    void on_trigger_enter(const lp::Contact& c) override;

    void v_Kena(std::int32_t damage);
};
