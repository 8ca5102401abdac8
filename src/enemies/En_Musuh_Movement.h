#pragma once
// The brain of every fighter that walks the navigation mesh: it patrols round its
// start while asleep, wakes when the scene calls v_Active, takes the nearest
// character its sensor sees as target, sorts the distance into four bands, walks up,
// runs, holds, circles or steps back, and paces its attacks on a random timer. The
// attack half (attack lists, wind-up, attacks, recovery moves, knock-up) lives in
// En_Musuh_MovementAttack.cpp. Scene events drive every public operation.
#include "enemies/AttackList.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lp {
class RigidBody;
class DetectionSensor;
class Animator;
class NavAgent;
} // namespace lp

class En_Musuh_Movement : public lp::Behaviour {
public:
    enum class State { None, Patrol, Idle, Walk, Chase, Strafe, Attack, Weak, Custom };
    enum class StateRange { Near, Med, Far, VeryFar };
    enum class PhaseMode { Begin, Mid, End };

    struct _event {
        lp::SceneEvent OnFirstActive;
        lp::SceneEvent OnIdle;
        lp::SceneEvent OnWalk;
        lp::SceneEvent OnChase;
        lp::SceneEvent OnStrafe;
        lp::SceneEvent OnPreAttack;
        lp::SceneEvent OnAttack;
    };
    struct _anim {
        std::string AnimKey;
        std::vector<std::string> AnimName;
        lp::SceneEvent Action;
    };
    struct _animName {
        std::vector<_anim> AnimName;
    };

    lp::Ref<lp::RigidBody> Rb;
    lp::Ref<lp::DetectionSensor> SensorCheckKarakter;
    PhaseMode Phase = PhaseMode::Begin;
    bool isCanChase = true;
    bool IsCanPatrol = false;
    bool IsPatrol = false;
    bool IsActive = false;
    bool IsAttack = false;
    bool IsCanAttack = false;
    bool IsCDAttack = false;
    bool IsWeak = false;
    bool IsFacePlayer = false;
    bool IsAirborne = false;
    bool IsStrafeAfterAttack = false;
    bool ATK_CanNear = true;
    bool ATK_CanMed = true;
    bool ATK_CanFar = true;
    bool ATK_CanVeryFar = false;
    float En_spd_move = 1.5f;
    float En_spd_strafe = 1.5f;
    float En_Strafe_Radial = 0.5f;
    float En_spd_chase = 3.5f;
    lp::Vec2 TimeAttackRand{1, 2};
    float TimeAttack = 1;
    float TransisiTime = 0.1f;
    float Offset = 0;
    float OffsetChase = 0;
    float OffsetChaseStop = 0;
    float OffsetWalkBack = 0;
    float OffsetChase_Chasing = 0;
    float OffsetChaseStop_Chasing = 0;
    float OffsetWalkBack_Chasing = 0;
    lp::Ref<lp::Animator> Anim;
    lp::Ref<lp::NavAgent> Nav;
    lp::Ref<lp::Entity> Pos_Target;
    lp::Vec3 OffSetAtk{0};
    lp::Vec3 Pos_Save{0};
    lp::Vec3 Pos_Target_Point{0};
    lp::Vec3 Pos_Distance_Area{10, 0, 10};
    lp::Ref<lp::Entity> Test;
    State state = State::None;
    std::vector<float> _StateRange{2, 5, 9};
    StateRange stateRange = StateRange::Near;
    std::vector<AttackList> en_Attack;
    _event OnEvent;
    _animName AnimationName;
    float AirborneTime = 0;
    float RadKePlayer = 0;
    float s = 0;
    float s_ResetAttackOtomatis = 0;
    float s_StuckinAttack = 0;
    float DistanceToPlayer = 0;
    float DataGerakKiriKanan = 0;

    // ---- lifecycle
    void on_create() override;
    void on_enable() override;
    void on_update() override;
    void on_disable() override;

    // ---- the brain
    void v_Active();
    void v_SetActive();
    void v_GetTarget();
    void v_Patrol();
    void v_Reset();
    void v_ResetOnly();
    void EnMove();
    bool CheckIsCan() const;
    void v_FaceToPlayer();
    void v_s_FaceToPlayer();
    void v_SetIsFace(bool set);
    void v_SetCanAttak(bool set);
    void v_SetPhase(std::int32_t id);
    void v_SetRange(std::int32_t id);
    void v_SetAtkTime(float id);
    std::string v_AnimSet(std::string AnimKey);
    void v_SetAnim(std::string AnimKey);
    lp::Vec3 v_GetPosFromPlayer() const;
    lp::Vec3 v_GetPosFromPlayer(float offset) const;
    void v_MoveRadial(float orbitRadius, float orbitSpeed);
    lp::Vec3 TargetOffset(lp::Ref<lp::Entity> target) const;
    void v_SetPosBehindPlayer();
    lp::Vec3 v_GetBehindPlayer(float OffsetX, float OffsetZ) const;
    lp::Vec3 v_GetFrontPlayer(float OffsetX, float OffsetZ) const;
    lp::Sequence WaitBerdiri();
    lp::Sequence SistemPatrol();
    lp::Sequence v_FirstActive();

    // ---- attacks (En_Musuh_MovementAttack.cpp)
    void v_CoolDownATKCheck();
    void v_Attack();
    void v_AttackAnim(std::string key);
    lp::Sequence vAttack(std::size_t group);
    void v_CustomAttack(std::string NamaAnimATK);
    void v_CustomAttack(std::int32_t IdAttack);
    lp::Sequence _v_AttackMin1();
    lp::Sequence _v_Attack_Med();
    lp::Sequence _v_Attack_Far();
    float v_GetAnimTimeLength();
    void v_Idling();
    lp::Sequence v_move_2();
    lp::Sequence v_move_();
    lp::Sequence v_move_run();
    lp::Sequence v_move_back();
    void v_MoveBackward(float value, float time);
    void v_MoveSideWay(float value, float time, bool right);
    void v_MoveBackToOrigin(lp::Vec3 value, float time);
    void v_MoveOffsetY(float target, float duration);
    void v_MoveToTarget(float time);
    void v_KnockUp();
    void v_ResetKnock();

    // The band a distance falls in, with limits L0, L1, L2 (a distance of exactly L1,
    // or L2 and beyond, is VeryFar).
    static StateRange band_for(float distance, const std::vector<float>& limits);
    static const char* band_name(StateRange r);

private:
    // The alias is resolved (and its actions raised) on every call, as the brain asks.
    void play_alias(const std::string& key);
    void cross_fade_alias(const std::string& key, float normalised);
    void strafe_step();
    void set_nav_speed(float v);
    bool nav_ready() const;
    void refill_health();
    lp::Sequence custom_attack_anim(std::string name);
    lp::Sequence knock_recover();

    lp::TweenHandle face_tween_;
    // Duration and reach of the running step-back move.
    float s_TimeMovement = 0;
    float s_AcakJarak = 0;
};
