/*
 * Turns contacts with tagged volumes into health loss, feedback and finally the enemy's end. A
 * contact arrives through on_trigger_enter or on_trigger_stay, is matched by tag against the rows
 * of the shared SistemDamage table, and ends in CheckDarah, which pays out once and destroys the
 * enemy. Entering hits also go to v_AirBorne, which counts them in HitCount until a rule of
 * AirborneSystem launches the body. on_update clears that count when hits come too slowly.
 */
#include "enemies/En_Dmg_Control.h"

#include "core/GameSystem.h"
#include "core/KumpulanSuara.h"
#include "enemies/AttackType.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/extras/FloatingNumber.h"
#include "platform/physics/RigidBody.h"
#include "platform/util/Random.h"
#include "player/KolvekDevKontrol3D.h"
#include "player/KolvekDevPlayerStat.h"

#include <cmath>

using DC = En_Dmg_Control;

namespace {
constexpr float kLaunchWindow = 1.5f;
constexpr float kLabelSeconds = 5;
constexpr float kTargetGap = 0.5f;

// Coinciding points give a zero vector, because dividing by their distance would produce NaN; the
// impulse built from it is then zero too. From (0,0,0) to (3,0,4) the length is 5 and the result
// is (0.6, 0, 0.8).
lp::Vec3 unit_towards(const lp::Vec3& from, const lp::Vec3& to) {
    const lp::Vec3 d = to - from;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : lp::Vec3(0);
}
} // namespace

void DC::on_start() { InfoDarah.RandomNama(); }

void DC::on_update() {
    // The timer runs only while hits are being counted on the ground. take_fixed_hit sets it back
    // to zero, so hits 1 s apart keep adding up, while a pause of 1.5 s clears them.
    if (IsAirBorne || HitCount <= 0) return;
    TimeResetBorne += lp::Engine::exists() ? lp::Engine::current().time().delta : 0.0f;
    if (TimeResetBorne >= kLaunchWindow) {
        TimeResetBorne = 0;
        HitCount = 0;
    }
}

void DC::show_number(std::int32_t value, bool critical) const {
    if (!SistemDamage) return;
    // The critical prefab is optional; without it a critical hit uses the ordinary one.
    const lp::Prefab& t = critical && SistemDamage->TeksDamageCrit ? SistemDamage->TeksDamageCrit : SistemDamage->TeksDamage;
    if (t) lp::FloatingNumber::spawn(t, value, entity().position());
}

void DC::play_bank(const lp::AudioClipAsset& clip) const {
    if (clip && KumpulanSuara::instance) KumpulanSuara::instance->PlaySuara(clip);
}

void DC::on_trigger_enter(const lp::Contact& c) {
    if (c.other) take_fixed_hit(*c.other);
}

void DC::take_fixed_hit(lp::Entity& other) {
    // The entity is held by a Ref and its tag is copied, because a row with ObjectAutoHancur can
    // destroy it while later rows are still to be checked.
    lp::Ref<lp::Entity> e = &other;
    const std::string tag = other.tag();
    if (SistemDamage) {
        for (const DataDmg::DataDmgs& row : SistemDamage->DamageFixed) {
            if (row.NamaTag != tag || !e) continue;
            lp::log::debug("Trigger Nih : {}", row.NamaTag);
            // A tagged volume without its marker counts as the player's: the table's
            // rows are written for the player's hits unless a marker says otherwise.
            const AttackType* marker = e->get<AttackType>();
            const DataGroup side = marker ? marker->TipeAtk : DataGroup::Player;
            // The side decides only about health and the number. Knock, sounds, events and the
            // airborne count below follow for every matching row.
            if (side != GroupDMG) {
                if (side == DataGroup::Player && row.IsTambahDmgStatus) {
                    // v_GetDataDMG reports a critical through this static, so it is cleared before
                    // the call and read after it.
                    KolvekDevPlayerStat::IsCrit = false;
                    const std::int32_t base = KolvekDevPlayerStat::instance
                                                  ? KolvekDevPlayerStat::instance->v_GetDataDMG("ATK", row.CustomDmg)
                                                  : row.CustomDmg;
                    // The fraction is dropped, not rounded: a base of 10 with a multiplier of 1.25
                    // gives 12.5 and takes 12 health.
                    const auto dmg = static_cast<std::int32_t>(std::trunc(row.DmgMultiplier * static_cast<float>(base)));
                    Darah -= dmg;
                    show_number(dmg, KolvekDevPlayerStat::IsCrit);
                } else {
                    Darah -= row.CustomDmg;
                    show_number(row.CustomDmg, false);
                }
            }
            if (row.Knock && rb) {
                // The direction runs from the body to the volume, so the sign of CustomKnock
                // decides between pulling in and pushing away. It is kept in SavePosTarget for
                // v_KnockCustom.
                const lp::Vec3 d = unit_towards(rb->entity().position(), e->position());
                SavePosTarget = d;
                rb->add_impulse(d * static_cast<float>(row.CustomKnock));
            }
            if (row.CustomSound && source) source->play_one_shot(row.CustomSound);
            if (row.ObjectAutoHancur) e->destroy();
            play_bank(ClipSuara(0));
            OnTerkenaHit.raise();
            CheckDarah();
            // The window restarts with each entering hit, before v_AirBorne counts it.
            TimeResetBorne = 0;
            v_AirBorne(row.NamaTag);
        }
    }
    // This tag needs no table row and costs no health by itself.
    if (tag == "Kaget") OnKaget.raise();
}

void DC::on_trigger_stay(const lp::Contact& c) {
    if (!c.other || !SistemDamage) return;
    lp::Ref<lp::Entity> e = c.other;
    const std::string tag = c.other->tag();
    for (const DataDmg::DataDmgs& row : SistemDamage->DamageOverTime) {
        if (row.NamaTag != tag || !e) continue;
        // Time gathers over physics steps while contact lasts. With a step of 0.02 s and
        // WaktuOvertime 0.5, a tick comes about every 25 calls. Ticks use the row's plain damage,
        // without the player's stats or the airborne count.
        s += lp::Time::fixed_delta;
        if (s < row.WaktuOvertime) continue;
        s = 0;
        Darah -= row.CustomDmg;
        show_number(row.CustomDmg, false);
        if (row.Knock && rb)
            rb->add_impulse(unit_towards(rb->entity().position(), e->position()) * static_cast<float>(row.CustomKnock));
        if (row.CustomSound && source) source->play_one_shot(row.CustomSound);
        if (row.ObjectAutoHancur) e->destroy();
        play_bank(ClipSuara(0));
        OnTerkenaHit.raise();
        CheckDarah();
    }
}

void DC::v_AirBorne(std::string AtkName) {
    if (IsAirBorne) return;
    // Hits of all names raise the count, but the one that launches must match the rule's AtkName.
    // With AirboneAtkTarget 3, two hits of other kinds followed by a matching one are enough.
    ++HitCount;
    for (std::size_t i = 0; i < AirborneSystem.size(); ++i) {
        const AirboneSet& rule = AirborneSystem[i];
        if (rule.AtkName != AtkName || rule.AirboneAtkTarget > HitCount) continue;
        // Zeroing the count here also keeps later rules with a positive target from firing in the
        // same pass.
        HitCount = 0;
        IsAirBorne = true;
        rule.OnStartBone.raise();
        if (rb) rb->add_impulse(rb->entity().up() * rule.ForceY);
        if (rule.HasExitEvent) start_sequence(end_bone(i, rule.ExitTime));
    }
}

lp::Sequence DC::end_bone(std::size_t rule, float seconds) {
    co_await lp::wait(seconds);
    // The rule is passed by index and checked again after the wait, since a reference into the
    // vector could dangle by then. The event alone does not end the airborne state;
    // SetAirBorne(false) does.
    if (rule < AirborneSystem.size()) AirborneSystem[rule].OnEndBone.raise();
}

void DC::SetAirBorne(bool set) { IsAirBorne = set; }

void DC::CheckDarah() {
    // Two hits in one frame must not pay twice: the enemy is gone at the end of it.
    if (Darah > 0 || defeated_) return;
    // Set before the events are raised, so a handler that calls CheckDarah again returns at once
    // and the rewards are paid once.
    defeated_ = true;
    entity().set_tag("Untagged");
    // Cancels a pending end_bone, whose event would otherwise come after the defeat.
    stop_all_sequences();
    OnDarahHabis.raise();
    OnMati.raise();
    if (SpawnerMati) SpawnerMati.spawn(entity().position() + OffsetSpawn, lp::Quat(1, 0, 0, 0));
    // Group 1 is the defeat sound, as group 0 is the hit sound; with fewer than two groups the
    // defeat is silent.
    if (SuaraAnimasi.size() > 1) play_bank(SuaraAnimasi[1].v_Random());
    // Every spawn area forgets the fallen (none are placed until spawn areas exist).
    if (const lp::ClassInfo* area = lp::reflect::find_class("SistemSpawnArea")) {
        lp::LoadContext ctx;
        // The method is bound by name once and then called on each area found, so this code needs
        // no header of that class.
        if (lp::BoundCall call = lp::reflect::bind_call(*area, "CheckNull", lp::json::array(), ctx, "CheckNull"))
            for (lp::Behaviour* b : entity().scene()->find_all(area)) call(b);
    }
    if (GameSystem::instance) {
        GameSystem::instance->Info_TambahScore(DataScore);
        GameSystem::instance->Info_TambahKoinMusuh(DataMusuhKoin);
    }
    // The enemy root goes with all its parts; a receiver placed on its own goes alone.
    if (lp::Entity* root = entity().parent())
        root->destroy();
    else
        entity().destroy();
}

void DC::CustomKnocked(lp::Vec3 Pos, float KnockValue) {
    if (rb) rb->add_impulse(Pos * KnockValue);
}

void DC::CustomKnockedLangsung(float KnockValue) {
    if (rb) rb->add_impulse(-entity().forward() * KnockValue);
}

void DC::v_KnockCustom(float besaran) {
    // Reuses the direction of the last entering knock; before the first one it is zero and nothing
    // moves.
    if (rb) rb->add_impulse(SavePosTarget * besaran);
}

void DC::Hitted() {
    if (KolvekDevKontrol3D::instance && KolvekDevKontrol3D::instance->Obj_Tarik_Musuh)
        KolvekDevKontrol3D::instance->Obj_Tarik_Musuh.spawn(entity().position(), entity().rotation());
    // The label changes only when this is called; take_fixed_hit lowers health without touching
    // it.
    InfoDarah.SetData(Darah, MaxHP);
    InfoDarah.SetTimer(kLabelSeconds);
}

void DC::TerkenaHit() { OnTerkenaHit.raise(); }

void DC::v_Reset() { Darah = MaxHP; }

void DC::v_Suara(std::string NamaSuara) {
    // Every group with the name plays a clip, so duplicate names sound together.
    for (const ::NamaSuara& group : SuaraAnimasi)
        if (group.SuaraNama == NamaSuara) play_bank(group.v_Random());
}

lp::AudioClipAsset DC::ClipSuara(std::int32_t id) const {
    // An id outside the list gives an empty clip, which play_bank skips.
    if (id < 0 || static_cast<std::size_t>(id) >= SuaraAnimasi.size()) return {};
    return SuaraAnimasi[static_cast<std::size_t>(id)].v_Random();
}

lp::Vec3 DC::TargetOffset(lp::Ref<lp::Entity> target) const {
    // With no target the enemy's own position is returned, so a mover sent there stays where it
    // is.
    if (!target) return entity().position();
    return lp::math::stand_off(entity().position(), target->position(), kTargetGap);
}

LP_RECORD(DC::AirboneSet) {
    c.field<&DC::AirboneSet::AtkName>("AtkName");
    c.field<&DC::AirboneSet::AirboneAtkTarget>("AirboneAtkTarget");
    c.field<&DC::AirboneSet::ForceY>("ForceY");
    c.field<&DC::AirboneSet::OnStartBone>("OnStartBone");
    c.field<&DC::AirboneSet::HasExitEvent>("HasExitEvent");
    c.field<&DC::AirboneSet::ExitTime>("ExitTime");
    c.field<&DC::AirboneSet::OnEndBone>("OnEndBone");
}
// The strings are the names by which fields and operations are found, so renaming one breaks
// whatever refers to it. defeated_ is left out and stays internal.
LP_BEHAVIOUR(En_Dmg_Control, lp::Behaviour) {
    c.field<&DC::GroupDMG>("GroupDMG");
    c.field<&DC::Darah>("Darah");
    c.field<&DC::MaxHP>("MaxHP");
    c.field<&DC::DataScore>("DataScore");
    c.field<&DC::DataMusuhKoin>("DataMusuhKoin");
    c.field<&DC::source>("source");
    c.field<&DC::rb>("rb");
    c.field<&DC::InfoDarah>("InfoDarah");
    c.field<&DC::SpawnerMati>("SpawnerMati");
    c.field<&DC::OffsetSpawn>("OffsetSpawn");
    c.field<&DC::SistemDamage>("SistemDamage");
    c.field<&DC::ListKenaDamage>("ListKenaDamage");
    c.field<&DC::SuaraAnimasi>("SuaraAnimasi");
    c.field<&DC::OnDarahHabis>("OnDarahHabis");
    c.field<&DC::OnTerkenaHit>("OnTerkenaHit");
    c.field<&DC::OnMati>("OnMati");
    c.field<&DC::OnKaget>("OnKaget");
    c.field<&DC::HitCount>("HitCount");
    c.field<&DC::IsAirBorne>("IsAirBorne");
    c.field<&DC::AirborneSystem>("AirborneSystem");
    c.field<&DC::TimeResetBorne>("TimeResetBorne");
    c.field<&DC::SavePosTarget>("SavePosTarget");
    c.field<&DC::s>("s");

    c.op<&DC::CheckDarah>("CheckDarah");
    c.op<&DC::v_AirBorne>("v_AirBorne");
    c.op<&DC::SetAirBorne>("SetAirBorne");
    c.op<&DC::CustomKnocked>("CustomKnocked");
    c.op<&DC::CustomKnockedLangsung>("CustomKnockedLangsung");
    c.op<&DC::v_KnockCustom>("v_KnockCustom");
    c.op<&DC::Hitted>("Hitted");
    c.op<&DC::TerkenaHit>("TerkenaHit");
    c.op<&DC::v_Reset>("v_Reset");
    c.op<&DC::v_Suara>("v_Suara");
    c.op<&DC::ClipSuara>("ClipSuara");
    c.op<&DC::TargetOffset>("TargetOffset");
}
