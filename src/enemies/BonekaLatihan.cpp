/*
 * Turns tagged contacts into damage on a training dummy. on_trigger_enter finds the tag in
 * ListSerangan, lets the player's stats roll the base value and passes the result to v_Kena, which
 * updates health, number, label and wobble.
 */
#include "enemies/BonekaLatihan.h"

#include "platform/extras/DamageNumbers.h"
#include "platform/tween/EntityTweens.h"
#include "platform/tween/TweenHandle.h"
#include "player/KolvekDevPlayerStat.h"

namespace {
constexpr float kLabelSeconds = 5;
constexpr float kWobbleDegrees = 12;
constexpr float kWobbleSeconds = 0.36f;
} // namespace

void BonekaLatihan::on_start() {
    InfoDarah.RandomNama();
    Darah = MaxDarah;
}

void BonekaLatihan::on_trigger_enter(const lp::Contact& c) {
    const std::string& tag = c.other_tag();
    for (const SeranganMasuk& s : ListSerangan) {
        if (s.NamaTag != tag) continue;
        // IsCrit is shared static state: it is cleared before the roll so that v_Kena does not
        // show an earlier hit's critical.
        KolvekDevPlayerStat::IsCrit = false;
        std::int32_t d = KolvekDevPlayerStat::instance ? KolvekDevPlayerStat::instance->v_GetDataDMG("ATK", s.AtkDasar)
                                                       : s.AtkDasar;
        v_Kena(d);
    }
}

void BonekaLatihan::v_Kena(std::int32_t damage) {
    ++JumlahKena;
    Darah -= damage;
    if (TeksDamage) {
        lp::Vec3 at = entity().position();
        if (KolvekDevPlayerStat::IsCrit)
            TeksDamage->spawn_critical(damage, at);
        else
            TeksDamage->spawn(damage, at);
    }
    // A dummy never stays down: a knock-out stands it up again at full health.
    if (Darah <= 0) Darah = MaxDarah;
    // The label is set after the refill: with MaxDarah 100, a hit of 10 at health 8 gives -2, and
    // the label shows 100.
    InfoDarah.SetData(Darah, MaxDarah);
    InfoDarah.SetTimer(kLabelSeconds);
    if (Badan) {
        // Running tweens are stopped first, or an earlier wobble would fight the new tilt when
        // hits come quickly.
        lp::tween::kill_all_of(*Badan);
        Badan->set_local_euler({-kWobbleDegrees, 0, 0});
        lp::tween::rotate_local(*Badan, {0, 0, 0}, kWobbleSeconds);
    }
}

using BL = BonekaLatihan;

LP_RECORD(BL::SeranganMasuk) {
    c.field<&BL::SeranganMasuk::NamaTag>("NamaTag");
    c.field<&BL::SeranganMasuk::AtkDasar>("AtkDasar");
}
LP_BEHAVIOUR(BonekaLatihan, lp::Behaviour) {
    c.field<&BL::InfoDarah>("InfoDarah");
    c.field<&BL::MaxDarah>("MaxDarah");
    c.field<&BL::Darah>("Darah");
    c.field<&BL::ListSerangan>("ListSerangan");
    c.field<&BL::TeksDamage>("TeksDamage");
    c.field<&BL::Badan>("Badan");
    c.field<&BL::JumlahKena>("JumlahKena");
    c.op<&BL::v_Kena>("v_Kena");
}
