/*
 * Drives an enemy through patrol, waking, pursuit and reset, with on_update working every frame
 * and sequences handling the timed parts. While inactive it wanders around Pos_Save. v_Active
 * picks a target from the sensor, cancels the patrol and starts v_FirstActive, which allows
 * attacks after a short wait. From then on on_update measures the distance, EnMove chooses path,
 * speed and animation from state, and v_Attack is called when the cooldown is over. Sequences and
 * on_update write the same state and flags, so running sequences are stopped before the enemy
 * changes its occupation.
 */
#include "enemies/En_Musuh_Movement.h"

#include "enemies/En_Dmg_Control.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/DetectionSensor.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene3d/Camera.h"
#include "platform/tween/EntityTweens.h"
#include "platform/util/Random.h"

#include <cmath>

using EM = En_Musuh_Movement;

namespace {
constexpr float kFirstActiveWait = 0.5f;
constexpr float kStrafeStandSeconds = 1.0f;
constexpr float kStrafeRadius = 3.0f;
constexpr float kAttackWatchdog = 7.0f;
constexpr float kStuckWatchdog = 10.0f;
constexpr float kGroundCheckAfter = 1.0f;
constexpr float kGroundRay = 0.2f;
constexpr float kRayLift = 0.05f;
constexpr float kTargetGap = 0.9f;

// Without an engine the time is 0, which leaves v_MoveRadial with the plain bearing to its target.
double game_time() { return lp::Engine::exists() ? lp::Engine::current().time().time : 0.0; }

// Where the main camera looks (flattened or not, as the position queries use it).
lp::Vec3 camera_forward() {
    if (lp::Camera* cam = lp::Camera::main()) return cam->entity().forward();
    return lp::math::forward;
}
} // namespace

// ---- lifecycle --------------------------------------------------------------------

void EM::on_create() { Pos_Save = entity().position(); }

void EM::on_enable() {
    // This runs at every enabling, and on_disable clears the active flags, so an enemy switched
    // off and on again begins with a patrol.
    if (IsCanPatrol) start_sequence(SistemPatrol());
}

void EM::on_disable() {
    // Forgets the target and refills health but leaves the position alone, so the enemy reappears
    // where it was switched off.
    v_ResetOnly();
    stop_all_sequences();
}

// L holds ascending limits and needs at least three; a shorter list counts as VeryFar. With limits
// 2, 5 and 10, a distance of 2 is Near, 4 is Med, 7 is Far and 12 is VeryFar.
EM::StateRange EM::band_for(float d, const std::vector<float>& L) {
    if (L.size() < 3) return StateRange::VeryFar;
    if (d <= L[0]) return StateRange::Near;
    if (d < L[1]) return StateRange::Med;
    if (d > L[1] && d < L[2]) return StateRange::Far;
    return StateRange::VeryFar;
}

const char* EM::band_name(StateRange r) {
    switch (r) {
    case StateRange::Near: return "Near";
    case StateRange::Med: return "Med";
    case StateRange::Far: return "Far";
    case StateRange::VeryFar: return "VeryFar";
    }
    // Reached when r matches no enumerator, which is possible because v_SetRange casts a plain
    // integer.
    return "VeryFar";
}

void EM::on_update() {
    const float dt = lp::time().delta;
    if (IsActive) {
        if (Pos_Target) {
            // Measured before EnMove, which compares this stored distance with its limits instead
            // of measuring again.
            DistanceToPlayer = glm::distance(entity().position(), Pos_Target->position());
            stateRange = band_for(DistanceToPlayer, _StateRange);
        }
        // EnMove may find no target and call v_ResetOnly, which clears IsActive and IsCanAttack in
        // the middle of this branch. The attack step below reads IsCanAttack afterwards, so it
        // sees the change in the same frame.
        if (!IsPatrol) EnMove();
        v_CoolDownATKCheck();
        if (IsCanAttack && !IsAttack) {
            // The cooldown counts here first, and the attack follows in a later frame. With
            // TimeAttack 2, s climbs to 2, the next waiting time is drawn from TimeAttackRand,
            // both watchdog timers restart, and clearing IsCDAttack opens the other branch.
            if (IsCDAttack) {
                s += dt;
                if (s >= TimeAttack) {
                    TimeAttack = lp::Random::game().range_float(TimeAttackRand.x, TimeAttackRand.y);
                    s = 0;
                    s_ResetAttackOtomatis = 0;
                    s_StuckinAttack = 0;
                    IsCDAttack = false;
                }
            } else {
                // Stopped before v_Attack, so that an older sequence cannot change state during
                // the attack; stopping afterwards would also cancel anything the attack had
                // started.
                stop_all_sequences();
                v_Attack();
            }
        }
        if (Pos_Target) {
            lp::Vec3 to = Pos_Target->position() - entity().position();
            lp::Vec3 fwd = entity().forward();
            // Height is removed from both vectors, so only the turn around the vertical axis
            // counts.
            to.y = 0;
            fwd.y = 0;
            float deg = 0;
            // A target straight above or below has no horizontal direction; the angle then stays
            // 0, since normalising a zero vector gives NaN.
            if (glm::length(to) > 1e-5f && glm::length(fwd) > 1e-5f)
                deg = lp::math::signed_angle(glm::normalize(to), glm::normalize(fwd), lp::math::up);
            // Scales the angle to quarter turns for the animator: 0 is straight ahead, 1 or -1 is
            // a right angle to either side, and 2 or -2 is directly behind.
            RadKePlayer = deg / 90.0f;
            if (Anim) Anim->set_float("Arahnya", RadKePlayer);
        }
        if (IsAttack) {
            // Watches for an attack whose IsAttack flag is not cleared. After 7 s the flags and
            // sequences are dropped and v_Attack is called afresh, so the enemy does not stay
            // locked in it.
            s_ResetAttackOtomatis += dt;
            if (s_ResetAttackOtomatis >= kAttackWatchdog) {
                s_ResetAttackOtomatis = 0;
                IsCDAttack = false;
                IsAttack = false;
                stop_all_sequences();
                v_Attack();
            }
        }
        if (state == State::Attack) {
            // A second watchdog follows state instead of the flag and waits 10 s. It returns to
            // Chase first, because EnMove holds the speed at 0 for as long as state is Attack.
            s_StuckinAttack += dt;
            if (s_StuckinAttack >= kStuckWatchdog) {
                s_StuckinAttack = 0;
                state = State::Chase;
                v_Attack();
            }
        }
    } else if (IsPatrol && state == State::Patrol && Nav) {
        // One walking leg of the patrol. SistemPatrol sets state to Idle again, which closes this
        // branch until the next point has been chosen.
        set_nav_speed(En_spd_move);
        if (Nav->on_mesh()) Nav->set_destination(Pos_Target_Point);
        // The remaining distance is trusted only once the path is no longer pending, so a path
        // still being worked out cannot end the leg at once.
        if (!Nav->path_pending() && Nav->is_active_and_enabled() && Nav->on_mesh() &&
            Nav->remaining_distance() <= Nav->stopping_distance)
            start_sequence(SistemPatrol());
    }

    // Facing and height offset apply to active and inactive enemies alike; copying Offset every
    // frame lets a change take effect without another call.
    if (IsFacePlayer) v_FaceToPlayer();
    if (Nav) Nav->base_offset = Offset;

    if (IsAirborne) {
        AirborneTime += dt;
        // The ground is ignored for the first second, since the ray would still find the floor
        // while the body is leaving it.
        if (AirborneTime >= kGroundCheckAfter) {
            // The ray starts a hair above the feet so it never begins inside the floor it
            // looks for; it still reaches 0.2 below them. Our fairground floor is tagged
            // "Ground", which counts as ground too.
            auto hit = lp::physics::raycast(entity().position() + lp::math::up * kRayLift, -lp::math::up,
                                            kGroundRay + kRayLift);
            // Other tags do not count as a landing. AirborneTime stays above the limit in that
            // case, so the ray is cast again next frame.
            if (hit && (hit->tag == "Untagged" || hit->tag == "Ground")) {
                IsAirborne = false;
                AirborneTime = 0;
                start_sequence(WaitBerdiri());
                lp::log::debug("tersentuh Tanah");
            }
        }
    }
}

// Lies for half a second after landing before rising. "Standing" is given to the animator directly
// and not looked up as an alias, and stop_all_sequences during the wait cancels the rise.
lp::Sequence EM::WaitBerdiri() {
    co_await lp::wait(0.5f);
    if (Anim) Anim->cross_fade("Standing", 0.2f);
}

// ---- patrol and waking ------------------------------------------------------------

lp::Sequence EM::SistemPatrol() {
    // One patrol round: stand for one to two seconds, choose a point, then set off. The sequence
    // ends there; on_update notices the arrival and starts the next round.
    IsPatrol = true;
    state = State::Idle;
    set_nav_speed(0);
    cross_fade_alias("Idle", TransisiTime);
    co_await lp::wait(0.01f);
    co_await lp::wait(lp::Random::game().range_float(1.0f, 2.0f));
    auto& rng = lp::Random::game();
    // Points are drawn around the saved home and not around the present position, so the patrol
    // cannot drift away over time. With Pos_Save.x 10 and an area of 4, x lies between 6 and 14.
    Pos_Target_Point = {Pos_Save.x + rng.range_float(-Pos_Distance_Area.x, Pos_Distance_Area.x), Pos_Save.y,
                        Pos_Save.z + rng.range_float(-Pos_Distance_Area.z, Pos_Distance_Area.z)};
    // Set only after the point is chosen, because on_update sends the agent to Pos_Target_Point as
    // soon as state is Patrol.
    state = State::Patrol;
    set_nav_speed(En_spd_move);
    cross_fade_alias("Walk", TransisiTime);
}

void EM::v_Patrol() { start_sequence(SistemPatrol()); }

void EM::v_Active() {
    // Repeated calls while awake are ignored, so the opening event and its wait are not run again.
    if (IsActive) return;
    v_GetTarget();
    IsActive = true;
    // A patrol still in its waiting time would otherwise resume later and set state to Patrol over
    // the chase.
    stop_all_sequences();
    start_sequence(v_FirstActive());
}

lp::Sequence EM::v_FirstActive() {
    IsActive = true;
    lp::log::debug("Mush Aktif");
    state = State::Chase;
    // Attacks are held back for the first half second while the enemy already turns to its target.
    IsCanAttack = false;
    IsPatrol = false;
    IsFacePlayer = true;
    OnEvent.OnFirstActive.raise();
    co_await lp::wait(kFirstActiveWait);
    // The values are set again because OnFirstActive handlers or other calls may have changed them
    // during the wait.
    state = State::Chase;
    IsFacePlayer = true;
    IsCanAttack = true;
}

// Raises the flag alone: no target is sought, no sequence is stopped, and EnMove stays off while
// IsPatrol is still true. v_Active is the full waking.
void EM::v_SetActive() { IsActive = true; }

void EM::v_GetTarget() {
    if (!SensorCheckKarakter) return;
    auto found = SensorCheckKarakter->detected_by_distance();
    // Takes the front of the sensor's list ordered by distance. When nothing is detected, the
    // previous target is kept.
    if (!found.empty()) Pos_Target = found.front();
}

void EM::refill_health() {
    // Health lives in the En_Dmg_Control on a child, so it is written there; an enemy without one
    // is left as it is.
    if (auto* d = get_in_children<En_Dmg_Control>(true)) d->Darah = d->MaxHP;
}

void EM::v_Reset() {
    // An enemy that is not active is already at its patrol, and a second call would start another
    // round beside it.
    if (!IsActive) return;
    // Sequences go first, so none can move the enemy or change its flags after it has been put
    // back home.
    stop_all_sequences();
    entity().set_position(Pos_Save);
    refill_health();
    IsCanAttack = false;
    IsFacePlayer = false;
    IsActive = false;
    Pos_Target = nullptr;
    start_sequence(SistemPatrol());
}

void EM::v_ResetOnly() {
    // Clears the same things as v_Reset but neither moves the enemy home nor starts a patrol;
    // EnMove uses it when the target is gone, and on_disable when the enemy is switched off.
    stop_all_sequences();
    refill_health();
    Pos_Target = nullptr;
    IsCanAttack = false;
    IsFacePlayer = false;
    IsActive = false;
}

// ---- movement ---------------------------------------------------------------------

bool EM::CheckIsCan() const { return Nav && Pos_Target; }

// Destinations are set only while the agent is enabled and stands on the mesh; the null test comes
// first because the others read through Nav.
bool EM::nav_ready() const { return Nav && Nav->is_active_and_enabled() && Nav->on_mesh(); }

void EM::set_nav_speed(float v) {
    if (Nav) Nav->speed = v;
}

void EM::play_alias(const std::string& key) {
    // The alias is resolved even without an animator, so its Action event is still raised.
    std::string state_name = v_AnimSet(key);
    if (Anim) Anim->play(state_name);
}

void EM::cross_fade_alias(const std::string& key, float normalised) {
    std::string state_name = v_AnimSet(key);
    if (Anim) Anim->cross_fade(state_name, normalised);
}

void EM::EnMove() {
    // A lost target ends the active phase here, so an enemy woken with nothing detected falls back
    // to inactive in its next update.
    if (!Pos_Target) {
        v_ResetOnly();
        return;
    }
    IsPatrol = false;
    if (!CheckIsCan() || !nav_ready()) return;
    const float d = DistanceToPlayer;
    // Pursuit comes first and covers Walk and Chase; the switch below handles the other states.
    // With isCanChase false, those two states give no movement orders.
    if (isCanChase) {
        if (state == State::Walk) {
            // In Walk the enemy approaches until it is within OffsetChase and then stands, yet
            // state stays Walk, so it sets off again when the target moves away.
            if (d <= OffsetChase) {
                cross_fade_alias("Idle", TransisiTime);
                set_nav_speed(0);
            } else {
                cross_fade_alias("Walk", TransisiTime);
                Nav->set_destination(Pos_Target->position());
                set_nav_speed(En_spd_move);
            }
        } else if (state == State::Chase) {
            // With chase limits 4, 2 and 1, a distance of 5 runs after the target, 3 stands and
            // then circles, and 0.5 backs away. At 1.5 no branch applies and the last order goes
            // on.
            if (d > OffsetChase_Chasing) {
                play_alias("Chase");
                Nav->set_destination(Pos_Target->position());
                set_nav_speed(En_spd_chase);
                // Zeroing the timer gives the next strafe_step its full standing second again.
                DataGerakKiriKanan = 0;
            } else if (d > OffsetChaseStop_Chasing) {
                strafe_step();
            } else if (d <= OffsetWalkBack_Chasing) {
                play_alias("Walk_Mundur");
                // The point lies on the far side of the enemy from the target, so walking to it
                // opens the distance.
                Nav->set_destination(v_GetPosFromPlayer(OffsetChase_Chasing));
                set_nav_speed(En_spd_move);
                DataGerakKiriKanan = 0;
            }
        }
    }
    switch (state) {
    case State::Idle:
        if (!nav_ready()) break;
        // Idle uses its own set of limits. Beyond OffsetChase it stands instead of running after
        // the target, which is the main difference from Chase.
        if (d > OffsetChase) {
            set_nav_speed(0);
            play_alias("Idle");
            DataGerakKiriKanan = 0;
        } else if (d > OffsetChaseStop) {
            strafe_step();
        } else if (d <= OffsetWalkBack) {
            DataGerakKiriKanan = 0;
            play_alias("Walk_Mundur");
            Nav->set_destination(v_GetPosFromPlayer(OffsetChase));
            set_nav_speed(En_spd_move);
        }
        break;
    // The speed is zeroed every frame and the path is kept, so the agent has its old destination
    // when a later state restores the speed.
    case State::Attack: set_nav_speed(0); break;
    case State::Custom:
        set_nav_speed(0);
        // Switches off the automatic turning; it stays off after Custom ends until something sets
        // the flag again.
        IsFacePlayer = false;
        break;
    case State::Strafe: set_nav_speed(En_spd_strafe); break;
    default: break;
    }
}

void EM::strafe_step() {
    // The timer runs across calls: for the first second the enemy stands, and after that it
    // circles until a branch of EnMove sets the timer back to 0.
    DataGerakKiriKanan += lp::time().delta;
    if (DataGerakKiriKanan <= kStrafeStandSeconds) {
        play_alias("Idle");
        set_nav_speed(0);
    } else {
        // En_Strafe_Radial serves twice, as the rate at which the goal moves round the circle and
        // as the agent's walking speed.
        v_MoveRadial(kStrafeRadius, En_Strafe_Radial);
        set_nav_speed(En_Strafe_Radial);
        play_alias("Walk_Mundur");
    }
}

void EM::v_MoveRadial(float orbitRadius, float orbitSpeed) {
    if (!Pos_Target) return;
    v_FaceToPlayer();
    const lp::Vec3 me = entity().position();
    const lp::Vec3 t = Pos_Target->position();
    // The bearing from enemy to target is advanced by time multiplied by speed, and the goal is
    // put at that angle on a circle around the target. At time 0, with the enemy at x 0, the
    // target at x 5 and radius 3, the goal is x 8, on the far side. The enemy's own height is
    // kept.
    const double a = std::atan2(t.z - me.z, t.x - me.x) + game_time() * orbitSpeed;
    if (Nav)
        Nav->set_destination({t.x + static_cast<float>(std::cos(a)) * orbitRadius, me.y,
                              t.z + static_cast<float>(std::sin(a)) * orbitRadius});
}

// ---- facing -----------------------------------------------------------------------

void EM::v_FaceToPlayer() {
    if (!Pos_Target) return;
    // One turn at a time: a new look-at every frame replaces the last one.
    face_tween_.kill();
    // Aimed at the target's point at our own height: the tween runs after this call, so
    // levelling alone would still let a jumping target tilt the body for the frame.
    lp::Vec3 aim = Pos_Target->position();
    aim.y = entity().position().y;
    face_tween_ = lp::tween::look_at(entity(), aim, 0.2f);
    // Pitch and roll are removed at once and only the yaw is kept, so a tilt left by
    // v_s_FaceToPlayer does not last.
    entity().set_local_euler({0, entity().euler().y, 0});
}

// The slower turn, 0.3 s, aims at the target's real position without levelling, so the body may
// tilt towards a higher or lower target. It shares face_tween_ with the other turn, and the newer
// call replaces the older.
void EM::v_s_FaceToPlayer() {
    if (!Pos_Target) return;
    face_tween_.kill();
    face_tween_ = lp::tween::look_at(entity(), Pos_Target->position(), 0.3f);
}

void EM::v_SetIsFace(bool set) { IsFacePlayer = set; }
// Switching this off also halts the cooldown, because on_update advances s only while attacks are
// allowed.
void EM::v_SetCanAttak(bool set) { IsCanAttack = set; }
// The number is cast without a range test, so it must be the value of an enumerator.
void EM::v_SetPhase(std::int32_t id) { Phase = static_cast<PhaseMode>(id); }
// Holds only until the next active update with a target, which works the band out again from the
// distance.
void EM::v_SetRange(std::int32_t id) { stateRange = static_cast<StateRange>(id); }
// Applies to the current cooldown; when that runs out, on_update draws a new random time.
void EM::v_SetAtkTime(float id) { TimeAttack = id; }

// ---- animation aliases ------------------------------------------------------------

std::string EM::v_AnimSet(std::string AnimKey) {
    // All entries with the key are visited: each raises its Action, and the last one supplies the
    // name, picked at random from its list. An unknown key or an empty list gives an empty name.
    std::string result;
    for (const _anim& a : AnimationName.AnimName) {
        if (a.AnimKey != AnimKey) continue;
        result = a.AnimName.empty() ? std::string() : a.AnimName[lp::Random::game().below(a.AnimName.size())];
        a.Action.raise();
    }
    return result;
}

void EM::v_SetAnim(std::string AnimKey) {
    std::string name = v_AnimSet(AnimKey);
    // This fade uses the animator's fixed form, whereas cross_fade_alias passes a normalised
    // length, so the same TransisiTime can last differently in the two.
    if (Anim) Anim->cross_fade_fixed(name, TransisiTime);
}

// ---- position queries -------------------------------------------------------------

lp::Vec3 EM::v_GetPosFromPlayer() const { return Pos_Target ? Pos_Target->position() : entity().position(); }

lp::Vec3 EM::v_GetPosFromPlayer(float offset) const {
    const lp::Vec3 me = entity().position();
    if (!Pos_Target) return me;
    lp::Vec3 dir = Pos_Target->position() - me;
    // Target and enemy in the same spot give no direction to normalise, so the enemy's own
    // position is returned.
    if (glm::length(dir) < 1e-6f) return me;
    // The offset is measured from the enemy, away from the target: with the enemy at the origin,
    // the target at z 4 and an offset of 3, the result is z -3.
    return me - glm::normalize(dir) * offset;
}

lp::Vec3 EM::TargetOffset(lp::Ref<lp::Entity> target) const {
    if (!target) return entity().position();
    // Keeps a gap of 0.9 to the target; a null target gives the enemy's own position.
    return lp::math::stand_off(entity().position(), target->position(), kTargetGap);
}

void EM::v_SetPosBehindPlayer() {
    if (!Pos_Target || !Test) return;
    const lp::Vec3 c = camera_forward();
    const lp::Vec3 t = Pos_Target->position();
    // OffSetAtk.x is a distance against the camera's view and OffSetAtk.z a height. With the
    // target at the origin, the camera looking along z and offsets 2 and 1, Test goes to (0, 1,
    // -2). A pitched camera shortens the horizontal part, as its forward is not flattened.
    Test->set_position({t.x - c.x * OffSetAtk.x, t.y + OffSetAtk.z, t.z - c.z * OffSetAtk.x});
}

// Both arguments are ignored and the distances come from OffSetAtk. The direction is the enemy's
// own forward, not the camera's, so the point depends on how the enemy is turned.
lp::Vec3 EM::v_GetBehindPlayer(float, float) const {
    if (!Pos_Target) return entity().position();
    return Pos_Target->position() - entity().forward() * OffSetAtk.x + Pos_Target->up() * OffSetAtk.z;
}

lp::Vec3 EM::v_GetFrontPlayer(float OffsetX, float OffsetZ) const {
    if (!Pos_Target) return entity().position();
    const lp::Vec3 c = camera_forward();
    const lp::Vec3 t = Pos_Target->position();
    // The same reckoning as v_SetPosBehindPlayer, but with the caller's offsets and returned
    // instead of applied: the point lies on the side the camera looks from.
    return {t.x - c.x * OffsetX, t.y + OffsetZ, t.z - c.z * OffsetX};
}

// ---- registration -----------------------------------------------------------------

LP_ENUM(EM::State, "None", "Patrol", "Idle", "Walk", "Chase", "Strafe", "Attack", "Weak", "Custom");
// Names are given by position, so their order has to follow the enumerators.
LP_ENUM(EM::StateRange, "Near", "Med", "Far", "VeryFar");
LP_ENUM(EM::PhaseMode, "Begin", "Mid", "End");

LP_RECORD(EM::_event) {
    c.field<&EM::_event::OnFirstActive>("OnFirstActive");
    c.field<&EM::_event::OnIdle>("OnIdle");
    c.field<&EM::_event::OnWalk>("OnWalk");
    c.field<&EM::_event::OnChase>("OnChase");
    c.field<&EM::_event::OnStrafe>("OnStrafe");
    c.field<&EM::_event::OnPreAttack>("OnPreAttack");
    c.field<&EM::_event::OnAttack>("OnAttack");
}
LP_RECORD(EM::_anim) {
    c.field<&EM::_anim::AnimKey>("AnimKey");
    c.field<&EM::_anim::AnimName>("AnimName");
    c.field<&EM::_anim::Action>("Action");
}
LP_RECORD(EM::_animName) { c.field<&EM::_animName::AnimName>("AnimName"); }

// Timers and flags are registered beside the settings, so a loaded value of s or IsCDAttack also
// decides when the first attack comes.
LP_BEHAVIOUR(En_Musuh_Movement, lp::Behaviour) {
    c.field<&EM::Rb>("Rb");
    c.field<&EM::SensorCheckKarakter>("SensorCheckKarakter");
    c.field<&EM::Phase>("Phase");
    c.field<&EM::isCanChase>("isCanChase");
    c.field<&EM::IsCanPatrol>("IsCanPatrol");
    c.field<&EM::IsPatrol>("IsPatrol");
    c.field<&EM::IsActive>("IsActive");
    c.field<&EM::IsAttack>("IsAttack");
    c.field<&EM::IsCanAttack>("IsCanAttack");
    c.field<&EM::IsCDAttack>("IsCDAttack");
    c.field<&EM::IsWeak>("IsWeak");
    c.field<&EM::IsFacePlayer>("IsFacePlayer");
    c.field<&EM::IsAirborne>("IsAirborne");
    c.field<&EM::IsStrafeAfterAttack>("IsStrafeAfterAttack");
    c.field<&EM::ATK_CanNear>("ATK_CanNear");
    c.field<&EM::ATK_CanMed>("ATK_CanMed");
    c.field<&EM::ATK_CanFar>("ATK_CanFar");
    c.field<&EM::ATK_CanVeryFar>("ATK_CanVeryFar");
    c.field<&EM::En_spd_move>("En_spd_move");
    c.field<&EM::En_spd_strafe>("En_spd_strafe");
    c.field<&EM::En_Strafe_Radial>("En_Strafe_Radial");
    c.field<&EM::En_spd_chase>("En_spd_chase");
    c.field<&EM::TimeAttackRand>("TimeAttackRand");
    c.field<&EM::TimeAttack>("TimeAttack");
    c.field<&EM::TransisiTime>("TransisiTime");
    c.field<&EM::Offset>("Offset");
    c.field<&EM::OffsetChase>("OffsetChase");
    c.field<&EM::OffsetChaseStop>("OffsetChaseStop");
    c.field<&EM::OffsetWalkBack>("OffsetWalkBack");
    c.field<&EM::OffsetChase_Chasing>("OffsetChase_Chasing");
    c.field<&EM::OffsetChaseStop_Chasing>("OffsetChaseStop_Chasing");
    c.field<&EM::OffsetWalkBack_Chasing>("OffsetWalkBack_Chasing");
    c.field<&EM::Anim>("Anim");
    c.field<&EM::Nav>("Nav");
    c.field<&EM::Pos_Target>("Pos_Target");
    c.field<&EM::OffSetAtk>("OffSetAtk");
    c.field<&EM::Pos_Save>("Pos_Save");
    c.field<&EM::Pos_Target_Point>("Pos_Target_Point");
    c.field<&EM::Pos_Distance_Area>("Pos_Distance_Area");
    c.field<&EM::Test>("Test");
    c.field<&EM::state>("state");
    c.field<&EM::_StateRange>("_StateRange");
    c.field<&EM::stateRange>("stateRange");
    c.field<&EM::en_Attack>("en_Attack");
    c.field<&EM::OnEvent>("OnEvent");
    c.field<&EM::AnimationName>("AnimationName");
    c.field<&EM::AirborneTime>("AirborneTime");
    c.field<&EM::RadKePlayer>("RadKePlayer");
    c.field<&EM::s>("s");
    c.field<&EM::s_ResetAttackOtomatis>("s_ResetAttackOtomatis");
    c.field<&EM::s_StuckinAttack>("s_StuckinAttack");
    c.field<&EM::DistanceToPlayer>("DistanceToPlayer");
    c.field<&EM::DataGerakKiriKanan>("DataGerakKiriKanan");

    // Operations are found by these strings, so a method can be renamed freely as long as its
    // string stays.
    c.op<&EM::v_Active>("v_Active");
    c.op<&EM::v_SetActive>("v_SetActive");
    c.op<&EM::v_GetTarget>("v_GetTarget");
    c.op<&EM::v_Patrol>("v_Patrol");
    c.op<&EM::v_Reset>("v_Reset");
    c.op<&EM::v_ResetOnly>("v_ResetOnly");
    c.op<&EM::EnMove>("EnMove");
    c.op<&EM::CheckIsCan>("CheckIsCan");
    c.op<&EM::v_FaceToPlayer>("v_FaceToPlayer");
    c.op<&EM::v_s_FaceToPlayer>("v_s_FaceToPlayer");
    c.op<&EM::v_SetIsFace>("v_SetIsFace");
    c.op<&EM::v_SetCanAttak>("v_SetCanAttak");
    c.op<&EM::v_SetPhase>("v_SetPhase");
    c.op<&EM::v_SetRange>("v_SetRange");
    c.op<&EM::v_SetAtkTime>("v_SetAtkTime");
    c.op<&EM::v_AnimSet>("v_AnimSet");
    c.op<&EM::v_SetAnim>("v_SetAnim");
    // Two overloads share one name, and the cast selects which of them each line binds; without it
    // the address would be ambiguous.
    c.op<static_cast<lp::Vec3 (EM::*)() const>(&EM::v_GetPosFromPlayer)>("v_GetPosFromPlayer");
    c.op<static_cast<lp::Vec3 (EM::*)(float) const>(&EM::v_GetPosFromPlayer)>("v_GetPosFromPlayer");
    c.op<&EM::v_MoveRadial>("v_MoveRadial");
    c.op<&EM::TargetOffset>("TargetOffset");
    c.op<&EM::v_SetPosBehindPlayer>("v_SetPosBehindPlayer");
    c.op<&EM::v_GetBehindPlayer>("v_GetBehindPlayer");
    c.op<&EM::v_GetFrontPlayer>("v_GetFrontPlayer");

    c.op<&EM::v_CoolDownATKCheck>("v_CoolDownATKCheck");
    c.op<&EM::v_Attack>("v_Attack");
    c.op<&EM::v_AttackAnim>("v_AttackAnim");
    // The same applies here: one version takes a string, the other a number.
    c.op<static_cast<void (EM::*)(std::string)>(&EM::v_CustomAttack)>("v_CustomAttack");
    c.op<static_cast<void (EM::*)(std::int32_t)>(&EM::v_CustomAttack)>("v_CustomAttack");
    c.op<&EM::v_GetAnimTimeLength>("v_GetAnimTimeLength");
    c.op<&EM::v_Idling>("v_Idling");
    c.op<&EM::v_MoveBackward>("v_MoveBackward");
    c.op<&EM::v_MoveSideWay>("v_MoveSideWay");
    c.op<&EM::v_MoveBackToOrigin>("v_MoveBackToOrigin");
    c.op<&EM::v_MoveOffsetY>("v_MoveOffsetY");
    c.op<&EM::v_MoveToTarget>("v_MoveToTarget");
    c.op<&EM::v_KnockUp>("v_KnockUp");
    c.op<&EM::v_ResetKnock>("v_ResetKnock");
}
