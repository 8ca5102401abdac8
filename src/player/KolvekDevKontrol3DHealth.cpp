// The player's health: the HP bar and its label, damage volumes and pick-ups that
// touch the player, knock-backs, the fall when HP runs out, and standing up again
// on the arena's fight line for another try.
#include "core/DataPermanent.h"
#include "core/GameSystem.h"
#include "core/KumpulanSuara.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/extras/DamageNumbers.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene3d/CameraEffects.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/util/NumberFormat.h"
#include "player/KolvekDevKontrol3D.h"

#include <algorithm>

namespace {

// The retry puts the player back on the arena's fight line with a fixed 100 HP.
const lp::Vec3 kRetryPoint{185.24f, 5, 66};
constexpr float kRetryHP = 100;
constexpr float kKnockOnHit = 10;
constexpr float kKnockedImpulse = 15;
constexpr float kHitShakeSeconds = 0.2f;
constexpr float kHitFlashSeconds = 0.1f;
// A fallen body stays where it fell; a standing one moves freely.
constexpr float kDeadDrag = 10000, kDeadAngularDrag = 1000;
constexpr float kAliveDrag = 0.5f, kAliveAngularDrag = 5;
constexpr float kDeathEventDelay = 1;

void play_clip(const lp::AudioClipAsset& clip) {
    if (clip && KumpulanSuara::instance) KumpulanSuara::instance->PanggilSuaraClip(clip);
}

} // namespace

void KolvekDevKontrol3D::SetMaxDarah() {
    if (SliderDarah) SliderDarah->set_max(MaxHP);
    PlayerHP = MaxHP;
    SetTextDarah();
}

void KolvekDevKontrol3D::SetMaxDarahAja() {
    if (SliderDarah) SliderDarah->set_max(MaxHP);
    SetTextDarah();
}

void KolvekDevKontrol3D::SetTextDarah() {
    if (!SliderDarah) return;
    SliderDarah->set_value(PlayerHP);
    if (auto* label = SliderDarah->get_in_children<lp::Label>(true))
        label->text = lp::fmt_num::float_text(PlayerHP) + " / " + lp::fmt_num::float_text(MaxHP) + " HP";
}

void KolvekDevKontrol3D::TambahDarah(std::int32_t Darah) {
    PlayerHP = std::min(MaxHP, PlayerHP + static_cast<float>(Darah));
    SetTextDarah();
}

void KolvekDevKontrol3D::KnockCustom(float Knock) {
    if (rb) rb->add_impulse(-entity().forward() * Knock);
}

void KolvekDevKontrol3D::Knocked() {
    if (AnimasiCustom) return;
    KnockCustom(kKnockedImpulse);
    play_state("Hitted");
}

// ---- touches -------------------------------------------------------------------

void KolvekDevKontrol3D::on_trigger_enter(const lp::Contact& c) {
    if (!c.other) return;
    lp::Entity& other = *c.other;
    // Copies of the tag: a table entry's actions may retag or remove the other entity.
    const std::string tag = c.other_tag();
    for (const ListDMG& d : ListKenaDamage)
        if (d.Nama == tag && !IsKebal && !Meninggol) take_damage(d, other);
    for (const ListPickup& p : ListPickupKoin)
        if (p.Nama == tag) take_pickup(p, other);
}

void KolvekDevKontrol3D::take_damage(const ListDMG& d, lp::Entity& other) {
    PlayerHP -= static_cast<float>(d.DMGCustom);
    if (TeksDamage) TeksDamage->spawn(d.DMGCustom, entity().position());
    SetTextDarah();
    OnHitted.raise();

    other.set_active(false);
    if (d.AutoHancur) other.destroy();
    if (d.AutoHide) other.set_active(false);

    if (d.Knock) {
        AnimasiCustom = true;
        play_state("PociKnock");
        KnockCustom(kKnockOnHit);
    }
    if (d.Nama == "Ilmu") {
        AnimasiCustom = true;
        play_state("PociKnock");
    }
    play_clip(d.Clip);
    lp::camera_fx().shake(kHitShakeSeconds);
    lp::camera_fx().hit_flash(lp::Color{1, 0, 0, 1}, kHitFlashSeconds);
    CheckDarah();
}

void KolvekDevKontrol3D::take_pickup(const ListPickup& p, lp::Entity& other) {
    if (GameSystem::instance) {
        GameSystem::instance->Info_TambahKoin(static_cast<std::int32_t>(DoubleKoin * static_cast<float>(p.Koin)));
        GameSystem::instance->Info_TambahScore(static_cast<std::int32_t>(DoubleScore * static_cast<float>(p.Score)));
    }
    if (p.Darah > 0) {
        PlayerHP = std::min(MaxHP, PlayerHP + static_cast<float>(p.Darah));
        SetTextDarah();
    }
    p.Aksi.raise();
    play_clip(p.Clip);
    lp::Entity* gone = p.AdaParent && other.parent() ? other.parent() : &other;
    gone->destroy();
}

// ---- death and retry -------------------------------------------------------------

void KolvekDevKontrol3D::CheckDarah() {
    if (PlayerHP > 0 || Meninggol) return;
    PlayerHP = 0;
    Meninggol = true;
    SetTextDarah();
    play_state("Mati");
    if (rb) {
        rb->set_drag(kDeadDrag);
        rb->set_angular_drag(kDeadAngularDrag);
        rb->set_velocity(lp::Vec3(0));
    }
    // Whatever looks for the player by its tag stops seeing the body.
    entity().set_tag("Untagged");
    stop_sequence(death_sequence_);
    death_sequence_ = start_sequence(death_sequence());
}

lp::Sequence KolvekDevKontrol3D::death_sequence() {
    DataPermanent::IsPernahMati = true;
    co_await lp::wait(kDeathEventDelay);
    Meninggol = true;
    OnMeninggal.raise();
}

void KolvekDevKontrol3D::v_ResetKarakter() {
    // A retry inside the fall's first second must not be undone by the defeat screen arriving late.
    stop_sequence(death_sequence_);
    entity().set_local_position(kRetryPoint);
    if (GameSystem::instance) GameSystem::instance->DataScore = 0;
    PlayerHP = kRetryHP;
    entity().set_tag("Player");
    Meninggol = false;
    if (rb) {
        rb->set_drag(kAliveDrag);
        rb->set_angular_drag(kAliveAngularDrag);
        rb->set_velocity(lp::Vec3(0));
    }
    play_state("Idle");
    SetTextDarah();
    if (GameSystem::instance) GameSystem::instance->v_SetText();
}
