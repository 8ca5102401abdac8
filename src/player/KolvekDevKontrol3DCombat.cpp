// The player's offence: the attack and skill buttons, turning to and leaping at the
// nearest target, projectiles (straight and homing) and spawned attack objects.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/DetectionSensor.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/EntityTweens.h"
#include "player/KolvekDevKontrol3D.h"

#include <cmath>

namespace {

// How far in front of a target a leap stops.
constexpr float kLeapStandOff = 0.9f;
constexpr float kLeapSeconds = 0.2f;
constexpr float kAimTurnSeconds = 0.2f;
constexpr float kHomingSeconds = 1.0f;
constexpr float kHomingRaise = 0.5f;
constexpr float kShotForce = 500.0f;
constexpr float kShotLife = 5.0f;

void push_forward(lp::Entity& shot) {
    if (auto* body = shot.get<lp::RigidBody>()) body->add_force(shot.forward() * kShotForce);
}

} // namespace

void KolvekDevKontrol3D::Btn_Attack(std::int32_t id) {
    if (Meninggol) return;
    auto raise = [this](std::int32_t i) {
        if (i >= 0 && static_cast<std::size_t>(i) < Action.size()) Action[static_cast<std::size_t>(i)].raise();
    };
    if (id == 0) {
        if (LagiLari) {
            raise(4);  // the running attack
            LagiLari = false;
            reset_model_rotation();
        } else if (!AnimasiCustom) {
            raise(0);
        }
        return;
    }
    if (id < 1 || id > 3 || AnimasiCustom) return;
    AnimasiCustom = true;
    IsAttack = true;
    raise(id);
    // The skill's cooldown (slot id - 1) starts here once the skill cooldowns are in the scene.
    reset_model_rotation();
}

void KolvekDevKontrol3D::RotasiKeMusuh() {
    lp::Entity* target = CheckTarget();
    if (!target) return;
    lp::Vec3 d = target->position() - entity().position();
    if (d.x == 0 && d.z == 0) return;  // straight above or below: no way to face it
    float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265358979f;
    entity().set_rotation(lp::math::angle_axis(yaw, lp::math::up));
}

void KolvekDevKontrol3D::LoncatKeMusuh() {
    if (lp::Entity* target = CheckTarget()) lp::tween::move(entity(), TargetOffset(target), kLeapSeconds);
}

lp::Vec3 KolvekDevKontrol3D::TargetOffset(lp::Ref<lp::Entity> target) const {
    if (!target) return entity().position();
    return lp::math::stand_off(entity().position(), target->position(), kLeapStandOff);
}

lp::Entity* KolvekDevKontrol3D::copy_projectile(std::int32_t IdSerangan) {
    const lp::Prefab* what = IdSerangan == 0 ? &Skill1 : (IdSerangan == 1 || IdSerangan == 2) ? &Obj_Ludah : nullptr;
    if (!what || !*what) return nullptr;
    lp::Vec3 from = T_Ludah ? T_Ludah->position() : entity().position();
    lp::Entity* shot = what->spawn(from, entity().rotation());
    if (!shot) return nullptr;
    // Projectile sources are kept switched off in the scene; every copy flies.
    shot->set_active(true);
    gg = shot;
    return shot;
}

void KolvekDevKontrol3D::SpawnPeluru(std::int32_t IdSerangan) {
    lp::Entity* shot = copy_projectile(IdSerangan);
    if (!shot) return;
    if (lp::Entity* target = CheckTarget()) lp::tween::look_at(*shot, target->position(), kAimTurnSeconds);
    push_forward(*shot);  // along the facing it has now, before the turn
    shot->destroy_after(kShotLife);
}

void KolvekDevKontrol3D::SpawnAim(std::int32_t IdSerangan) {
    lp::Entity* shot = copy_projectile(IdSerangan);
    if (!shot) return;
    if (lp::Entity* target = CheckTarget()) {
        lp::tween::look_at(*shot, target->position(), kAimTurnSeconds);
        lp::tween::move(*shot, target->position() + lp::Vec3(0, kHomingRaise, 0), kHomingSeconds);
    } else {
        push_forward(*shot);
    }
    shot->destroy_after(kShotLife);
}

void KolvekDevKontrol3D::SpawnObj(lp::Prefab obj) {
    if (!obj || !pos) return;
    lp::Entity* made = obj.spawn();
    if (!made) return;
    made->set_position(pos->position());
    gg = made;
    made->set_active(true);
}

void KolvekDevKontrol3D::SetSensor(float angka) {
    if (sensor) sensor->set_range(angka);
}
