#pragma once
// An enemy's health and what a hit does to it. It sits on the enemy's hit-receiving
// child (a trigger); each tagged volume that touches it is looked up in the shared
// damage table: health goes down, a number floats up, the body is pushed, sounds
// play, and quick hits of one kind count towards throwing the enemy into the air. At
// zero health the enemy pays its score and enemy coins and the whole enemy goes.
#include "core/NamaSuara.h"
#include "enemies/DataDmg.h"
#include "enemies/DataGroup.h"
#include "enemies/NamaObject.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lp {
class AudioSource;
class RigidBody;
} // namespace lp

class En_Dmg_Control : public lp::Behaviour {
public:
    struct AirboneSet {
        std::string AtkName;
        std::int32_t AirboneAtkTarget = 3;
        float ForceY = 300;
        lp::SceneEvent OnStartBone;
        bool HasExitEvent = false;
        float ExitTime = 0;
        lp::SceneEvent OnEndBone;
    };

    DataGroup GroupDMG = DataGroup::Enemy1;
    std::int32_t Darah = 100;
    std::int32_t MaxHP = 100;
    std::int32_t DataScore = 100;
    std::int32_t DataMusuhKoin = 1;
    lp::Ref<lp::AudioSource> source;
    lp::Ref<lp::RigidBody> rb;
    NamaObject InfoDarah;
    lp::Prefab SpawnerMati;
    lp::Vec3 OffsetSpawn{0};
    lp::Asset<DataDmg> SistemDamage;
    std::vector<std::string> ListKenaDamage;
    std::vector<NamaSuara> SuaraAnimasi;
    lp::SceneEvent OnDarahHabis;
    lp::SceneEvent OnTerkenaHit;
    lp::SceneEvent OnMati;
    lp::SceneEvent OnKaget;
    std::int32_t HitCount = 0;
    bool IsAirBorne = false;
    std::vector<AirboneSet> AirborneSystem;
    float TimeResetBorne = 0;
    lp::Vec3 SavePosTarget{0};
    float s = 0;

    void on_start() override;
    void on_update() override;
    void on_trigger_enter(const lp::Contact& c) override;
    void on_trigger_stay(const lp::Contact& c) override;

    void CheckDarah();
    void v_AirBorne(std::string AtkName);
    void SetAirBorne(bool set);
    void CustomKnocked(lp::Vec3 Pos, float KnockValue);
    void CustomKnockedLangsung(float KnockValue);
    void v_KnockCustom(float besaran);
    void Hitted();
    void TerkenaHit();
    void v_Reset();
    void v_Suara(std::string NamaSuara);
    lp::AudioClipAsset ClipSuara(std::int32_t id) const;
    lp::Vec3 TargetOffset(lp::Ref<lp::Entity> target) const;

    // One fixed-table hit from `other` (the contact's entity), as the trigger delivers it.
    void take_fixed_hit(lp::Entity& other);

private:
    void show_number(std::int32_t value, bool critical) const;
    void play_bank(const lp::AudioClipAsset& clip) const;
    lp::Sequence end_bone(std::size_t rule, float seconds);
    bool defeated_ = false;
};
