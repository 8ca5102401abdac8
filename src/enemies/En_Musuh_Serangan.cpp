/*
 * Clip events pick a hit volume or a projectile prefab by index, and a bad index or an empty slot
 * is ignored. SpawnPeluru reads the target through Otak at the moment of release, so the
 * projectile is aimed once and does not home in. Without a target it leaves along the entity's
 * forward direction.
 */
#include "enemies/En_Musuh_Serangan.h"

#include "enemies/En_Musuh_Movement.h"
#include "platform/physics/RigidBody.h"

namespace {
constexpr float kAimHeight = 1.0f;  // stones fly at the chest, not the feet
}

void En_Musuh_Serangan::v_AttackOn(std::int32_t id) {
    if (id >= 0 && static_cast<std::size_t>(id) < HitBox.size() && HitBox[id]) HitBox[id]->set_active(true);
}

void En_Musuh_Serangan::v_AttackOff(std::int32_t id) {
    if (id >= 0 && static_cast<std::size_t>(id) < HitBox.size() && HitBox[id]) HitBox[id]->set_active(false);
}

void En_Musuh_Serangan::v_AttackOffSemua() {
    for (auto& h : HitBox)
        if (h) h->set_active(false);
}

void En_Musuh_Serangan::SpawnPeluru(std::int32_t IdSerangan) {
    if (IdSerangan < 0 || static_cast<std::size_t>(IdSerangan) >= ObjLempar.size() || !ObjLempar[IdSerangan]) return;
    // Without a throwing point the stone starts 1.4 units above the entity's origin.
    const lp::Vec3 from = TmptLempar ? TmptLempar->position() : entity().position() + lp::math::up * 1.4f;
    lp::Vec3 dir = entity().forward();
    if (Otak && Otak->Pos_Target) {
        lp::Vec3 to = Otak->Pos_Target->position() + lp::math::up * kAimHeight - from;
        // A target almost on the release point gives no usable direction, so forward is kept
        // instead of normalising a near-zero vector.
        if (glm::length(to) > 1e-4f) dir = glm::normalize(to);
    }
    lp::Entity* stone = ObjLempar[IdSerangan].spawn(from, lp::math::look_rotation(dir, lp::math::up));
    if (!stone) return;
    // Multiplying by mass makes the launch speed independent of it: a level shot with the defaults
    // gains 9 forward and 2 up, about 9.2 in total.
    if (auto* rb = stone->get<lp::RigidBody>()) rb->add_impulse((dir * CepatTembakan + lp::math::up * TinggiTembakan) * rb->mass);
    stone->destroy_after(UmurPeluru);
}

using MS = En_Musuh_Serangan;
LP_BEHAVIOUR(En_Musuh_Serangan, lp::Behaviour) {
    c.field<&MS::HitBox>("HitBox");
    c.field<&MS::Otak>("Otak");
    c.field<&MS::ObjLempar>("ObjLempar");
    c.field<&MS::TmptLempar>("TmptLempar");
    c.field<&MS::CepatTembakan>("CepatTembakan");
    c.field<&MS::TinggiTembakan>("TinggiTembakan");
    c.field<&MS::UmurPeluru>("UmurPeluru");
    c.op<&MS::v_AttackOn>("v_AttackOn");
    c.op<&MS::v_AttackOff>("v_AttackOff");
    c.op<&MS::v_AttackOffSemua>("v_AttackOffSemua");
    c.op<&MS::SpawnPeluru>("SpawnPeluru");
}
