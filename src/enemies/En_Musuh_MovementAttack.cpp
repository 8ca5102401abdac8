// The attacking half of the enemy brain: cooldowns, the attempt for the current band,
// the one-second wind-up, the attacks themselves, the recovery moves after them, the
// little moves attack events ask for, and being thrown into the air.
#include "enemies/En_Musuh_Movement.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/DetectionSensor.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/EntityTweens.h"
#include "platform/util/Random.h"

using EM = En_Musuh_Movement;

namespace {
// Wait in vAttack between OnPreAttack and OnAttack; IsAttack is already true throughout it.
constexpr float kWindUp = 1.0f;
// Added to TransisiTime so that the clip length is read just after the cross-fade is due to end,
// not while the old clip may still count as current.
constexpr float kFadeSlack = 0.02f;
constexpr float kClipSlack = 0.03f;
constexpr float kFarExtra = 0.1f;
constexpr float kAfterAttack = 0.2f;
constexpr float kSlideToTarget = 0.5f;
constexpr float kKnockRecover = 0.2f;
// Written to the agent when v_move_back ends its step, replacing whatever turning speed was set
// before it.
constexpr float kTurnedSpeed = 360.0f;
} // namespace

// ---- choosing an attack -----------------------------------------------------------

void EM::v_CoolDownATKCheck() {
    // Phase doubles as an index into en_Attack: Begin is 0, Mid 1, End 2. Only the current phase's
    // attacks tick, so cooldowns of the other phases stand still until their phase returns.
    const auto phase = static_cast<std::size_t>(Phase);
    if (phase >= en_Attack.size()) return;
    const float dt = lp::time().delta;
    for (_Attack& group : en_Attack[phase]._attacklist)
        for (DataATK& atk : group.ATK) atk.tick(dt);
}

void EM::v_Attack() {
    const char* name = band_name(stateRange);
    // Each band has its own switch. With the defaults VeryFar is refused, so an attempt there only
    // writes the log line.
    const bool allowed = (stateRange == StateRange::Near && ATK_CanNear) ||
                         (stateRange == StateRange::Med && ATK_CanMed) ||
                         (stateRange == StateRange::Far && ATK_CanFar) ||
                         (stateRange == StateRange::VeryFar && ATK_CanVeryFar);
    if (allowed) v_AttackAnim(name);
    lp::log::debug("Coba Mau Attack : {}", name);
}

// The key must equal a group's AttackKey exactly. When no matching group is ready, nothing starts
// and IsAttack keeps its value.
void EM::v_AttackAnim(std::string key) {
    const auto phase = static_cast<std::size_t>(Phase);
    if (phase >= en_Attack.size()) return;
    auto& groups = en_Attack[phase]._attacklist;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].AttackKey != key || !groups[i].IsAdakahYangReady()) continue;
        IsAttack = true;
        start_sequence(vAttack(i));
    }
}

lp::Sequence EM::vAttack(std::size_t group) {
    // Phase is copied before the wait, so a phase change during the wind-up cannot redirect the
    // group index to another phase's list.
    const auto phase = static_cast<std::size_t>(Phase);
    state = State::Idle;
    OnEvent.OnPreAttack.raise();
    co_await lp::wait(kWindUp);
    OnEvent.OnAttack.raise();
    // The phase may have changed during the wind-up: the group is the one wound up.
    if (phase < en_Attack.size() && group < en_Attack[phase]._attacklist.size())
        en_Attack[phase]._attacklist[group].v_Attack();
}

// ---- the attacks ------------------------------------------------------------------

void EM::v_CustomAttack(std::string NamaAnimATK) {
    state = State::Custom;
    IsCDAttack = true;
    IsAttack = true;
    IsFacePlayer = true;
    // State and flags are set before the sequence starts, so the enemy already counts as attacking
    // before the clip begins to fade in.
    start_sequence(custom_attack_anim(std::move(NamaAnimATK)));
}

// The name is taken by value because the sequence outlives its caller; a reference could dangle
// after the first wait.
lp::Sequence EM::custom_attack_anim(std::string name) {
    co_await lp::wait(0);
    state = State::Attack;
    if (Anim) Anim->cross_fade_fixed(name, TransisiTime);
    IsCDAttack = true;
    IsAttack = true;
    v_s_FaceToPlayer();
    co_await lp::wait(TransisiTime + kFadeSlack);
    // With TransisiTime 0.1 and a 1.2 second clip, the waits are 0.12 and then 1.23, so v_Idling
    // runs about 1.35 seconds after the fade begins.
    co_await lp::wait(v_GetAnimTimeLength());
    v_Idling();
}

void EM::v_CustomAttack(std::int32_t IdAttack) {
    state = State::Custom;
    IsCDAttack = true;
    IsAttack = true;
    IsFacePlayer = false;
    switch (IdAttack) {
    case -1:
        IsFacePlayer = true;
        start_sequence(_v_AttackMin1());
        break;
    case -2:
        IsFacePlayer = true;
        start_sequence(_v_Attack_Med());
        break;
    // The far attack leaves IsFacePlayer false, and its sequence never calls v_s_FaceToPlayer; the
    // flag returns to true in v_Idling.
    case -3: start_sequence(_v_Attack_Far()); break;
    default: break;  // nothing starts; the 7-second watchdog frees the enemy
    }
}

lp::Sequence EM::_v_AttackMin1() {
    co_await lp::wait(0);
    // Resolving the alias also raises its actions, so the clip name is fetched once and kept.
    std::string clip = v_AnimSet("Attack_Near");
    if (Anim) Anim->cross_fade_fixed(clip, TransisiTime);
    state = State::Attack;
    IsCDAttack = true;
    IsAttack = true;
    // The goal is computed once, so a target that moves during the half-second slide is not
    // followed. The slide is not awaited and overlaps the cross-fade.
    if (Pos_Target) lp::tween::move(entity(), TargetOffset(Pos_Target), kSlideToTarget);
    v_s_FaceToPlayer();
    co_await lp::wait(TransisiTime + kFadeSlack);
    co_await lp::wait(v_GetAnimTimeLength());
    v_Idling();
}

lp::Sequence EM::_v_Attack_Med() {
    co_await lp::wait(0);
    std::string clip = v_AnimSet("Attack_Med");
    if (Anim) Anim->cross_fade_fixed(clip, TransisiTime);
    state = State::Attack;
    IsCDAttack = true;
    IsAttack = true;
    v_s_FaceToPlayer();
    co_await lp::wait(TransisiTime + kFadeSlack);
    co_await lp::wait(v_GetAnimTimeLength());
    v_Idling();
    // v_Idling has already started the recovery as its own sequence, so this wait does not delay
    // it.
    co_await lp::wait(kAfterAttack);
}

lp::Sequence EM::_v_Attack_Far() {
    co_await lp::wait(0);
    std::string clip = v_AnimSet("Attack_Far");
    if (Anim) Anim->cross_fade_fixed(clip, TransisiTime);
    state = State::Attack;
    IsCDAttack = true;
    IsAttack = true;
    co_await lp::wait(TransisiTime + kFadeSlack);
    co_await lp::wait(v_GetAnimTimeLength() + kFarExtra);
    v_Idling();
    co_await lp::wait(kAfterAttack);
}

// Gives the length of the clip current at the moment of the call, so callers wait out the fade
// first. Without an animator or a positive length it answers one second, which keeps the attack
// sequences moving on to v_Idling.
float EM::v_GetAnimTimeLength() {
    const float len = Anim ? Anim->current_clip_length() : 0.0f;
    return len > 0 ? len + kClipSlack : 1.0f;
}

// ---- recovering after an attack ---------------------------------------------------

void EM::v_Idling() {
    if (SensorCheckKarakter) SensorCheckKarakter->scan_now();
    OnEvent.OnIdle.raise();
    // IsAttack stays true until the chosen recovery lowers it, or drops at once when chasing is
    // off. None of these paths touches IsCDAttack.
    IsAttack = true;
    IsFacePlayer = true;
    if (isCanChase) {
        // Without strafing the band is ignored. With it, Far and VeryFar run for 0.2 seconds, Med
        // holds for one second, and Near steps away through v_move_back. The band is the one last
        // stored in stateRange; it is not recomputed here.
        if (!IsStrafeAfterAttack) {
            state = State::Idle;
            start_sequence(v_move_2());
        } else if (stateRange == StateRange::Far || stateRange == StateRange::VeryFar) {
            start_sequence(v_move_run());
        } else if (stateRange == StateRange::Med) {
            state = State::Idle;
            start_sequence(v_move_());
        } else {
            state = State::Strafe;
            IsFacePlayer = false;
            start_sequence(v_move_back());
        }
    } else {
        IsFacePlayer = true;
        state = State::Idle;
        IsAttack = false;
    }
}

lp::Sequence EM::v_move_2() {
    IsFacePlayer = true;
    state = State::Chase;
    co_await lp::wait(1);
    IsAttack = false;
    state = State::Chase;
}

// The medium-band recovery is the same move as the near one.
lp::Sequence EM::v_move_() { return v_move_2(); }

lp::Sequence EM::v_move_run() {
    state = State::Chase;
    v_SetAnim("Chase");
    co_await lp::wait(kAfterAttack);
    IsAttack = false;
}

lp::Sequence EM::v_move_back() {
    auto& rng = lp::Random::game();
    if (Nav) Nav->angular_speed = 0;  // the body keeps facing the target while it steps
    // Duration and reach are drawn separately, so a short step can take long. With 1.0 second
    // drawn, the whole move lasts 0.1 + 1.0 + 2 = 3.1 seconds before IsAttack drops.
    s_TimeMovement = rng.range_float(0.5f, 1.5f);
    s_AcakJarak = rng.range_float(0.5f, 1.5f);
    co_await lp::wait(0.1f);
    IsFacePlayer = true;
    const int r = rng.range_int(0, 3);
    v_SetAnim("Walk_Mundur");
    if (r == 3) {
        v_MoveBackward(s_AcakJarak, s_TimeMovement);
    } else {
        // The sign is flipped only for the radial move; the backward move needs a positive reach
        // to go away from the facing direction.
        if (rng.range_int(0, 2) == 2) s_AcakJarak = -s_AcakJarak;
        v_MoveRadial(s_AcakJarak, s_TimeMovement);
    }
    co_await lp::wait(s_TimeMovement);
    v_SetAnim("Idle");
    if (Nav) Nav->angular_speed = kTurnedSpeed;
    state = State::Idle;
    IsFacePlayer = true;
    co_await lp::wait(2);
    IsAttack = false;
    state = State::Chase;
}

// ---- moves for attack events ------------------------------------------------------

void EM::v_MoveBackward(float value, float) {
    v_FaceToPlayer();
    // A value of 1.2 asks for a point 1.2 units behind the body. The unnamed time has no effect;
    // the agent's own speed sets the pace.
    if (Nav) Nav->set_destination(entity().position() - entity().forward() * value);
}

void EM::v_MoveSideWay(float value, float, bool right) {
    const lp::Vec3 side = entity().right() * value;
    const lp::Vec3 to = right ? entity().position() + side : entity().position() - side;
    if (Nav) Nav->set_destination(to);
    // Turns the body towards the point it walks to, not towards the target.
    lp::tween::look_at(entity(), to, 0.2f);
}

void EM::v_MoveBackToOrigin(lp::Vec3 value, float time) {
    // Only x and z are tweened, so the height of value is ignored.
    lp::tween::move_x(entity(), value.x, time);
    lp::tween::move_z(entity(), value.z, time);
}

void EM::v_MoveOffsetY(float target, float duration) {
    // Eases the Offset field itself; the entity's position is not written here.
    lp::tween::value(
        *this, [this] { return Offset; }, [this](float v) { Offset = v; }, target, duration);
}

void EM::v_MoveToTarget(float time) {
    if (Pos_Target) lp::tween::move(entity(), TargetOffset(Pos_Target), time);
}

// ---- thrown into the air ----------------------------------------------------------

void EM::v_KnockUp() {
    if (Nav) Nav->set_enabled(false);
    IsFacePlayer = false;
    IsAirborne = true;
    IsCanAttack = false;
    IsPatrol = false;
    state = State::Custom;
    if (Anim) Anim->play("KnockUp");
    // Cancels pending attacks and recoveries, which would otherwise change state or lower IsAttack
    // in mid-air. Their remaining steps never run, so v_ResetKnock has to clear the flags.
    stop_all_sequences();
}

void EM::v_ResetKnock() {
    if (Nav) Nav->set_enabled(true);
    if (Rb) Rb->set_velocity({0, 0, 0});
    IsFacePlayer = true;
    IsAirborne = false;
    IsAttack = false;
    IsCDAttack = false;
    state = State::Idle;
    start_sequence(knock_recover());
}

lp::Sequence EM::knock_recover() {
    co_await lp::wait(kKnockRecover);
    state = State::Chase;
    IsCanAttack = true;
}
