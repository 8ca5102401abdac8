/*
 * Turns input into movement, facing, animation states and camera angles for one player object.
 * on_start picks the character and restores the stored position; after that on_update feeds the
 * animator and the combo system, runs control() unless Meninggol or IsLagiNgobrol is set, and ends
 * with landing_check(). Three flags tie the methods together: BisaLoncat is false while airborne,
 * AnimasiCustom keeps walking states from replacing a jump, emote or attack, and IsAttack on top
 * of it stops the joystick from writing velocity. The registrations at the end expose fields and
 * operations to scene files by name.
 */
#include "player/KolvekDevKontrol3D.h"

#include "core/DataPermanent.h"
#include "core/KumpulanSuara.h"
#include "core/StoredKeys.h"
#include "platform/anim/Animator.h"
#include "platform/app/App.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene3d/Renderable.h"
#include "platform/physics/DetectionSensor.h"
#include "platform/store/Progress.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "player/FixedTouchField.h"
#include "player/KolvekDevComboAttack.h"

#include <algorithm>

namespace {

// The place the player falls back to when it drops off the fairground.
const lp::Vec3 kFallBackPoint{-59.9f, 4.64f, -6.6f};
// The limit is inclusive, and kFallBackPoint lies well above it, so one fall causes one teleport.
constexpr float kFallLimitY = -2.0f;
// Fraction of the way the body turns toward the joystick each frame.
constexpr float kTurnFraction = 0.325f;
// Landing is only checked after this long in the air, with a ray this long.
constexpr float kLandingDelay = 0.2f;
// The ray starts at the entity's own position, so that origin has to sit within 0.2 units above
// the ground for a landing to register.
constexpr float kLandingRay = 0.2f;

// First person hides the character's drawn parts only: the model, its animation and
// its spawn points stay active.
void set_mesh_visible(lp::Entity* mesh, bool visible) {
    if (!mesh) return;
    for (lp::Renderable* r : mesh->get_all_in_children<lp::Renderable>(true)) r->set_enabled(visible);
}

void play_sound(int id) {
    // Sound is optional: without a KumpulanSuara instance the call is silently dropped.
    if (KumpulanSuara::instance) KumpulanSuara::instance->PanggilSuara(id);
}

} // namespace

void KolvekDevKontrol3D::on_create() {
    // kTurnFraction is applied per frame and not per second, so changing this rate also changes
    // how quickly the body turns.
    lp::app::set_target_frame_rate(60);
    // The combo's on_start finds the player through this reference, so it is set at creation and
    // not left to on_start.
    instance = this;
}

void KolvekDevKontrol3D::on_start() {
    rb = get<lp::RigidBody>();
    collider = get<lp::Collider>();
    // Goes first because it fills MaxHP, anim and Karakter3DMesh from the chosen character; the
    // mesh sequence started by v_SetKamera works on that mesh.
    v_SetAwal();
    v_SaveLoadPosisi(false);
    v_SetKamera(0);
    SetMaxDarah();
}

void KolvekDevKontrol3D::v_SetAwal() {
    for (auto& k : _Karakter)
        if (k.Object3D) k.Object3D->set_active(false);
    // With a bad IDKarakter all models stay hidden and speeds, MaxHP and anim keep the values set
    // in the scene.
    if (IDKarakter < 0 || static_cast<std::size_t>(IDKarakter) >= _Karakter.size()) {
        lp::log::warn("no playable character {} (there are {})", IDKarakter, _Karakter.size());
        return;
    }
    Karakter& k = _Karakter[static_cast<std::size_t>(IDKarakter)];
    if (k.Object3D) k.Object3D->set_active(true);
    MaxHP = static_cast<float>(k.StatKarakter.MaxHP);
    PlayerSpeed = k.StatKarakter.SPD;
    PlayerSpeedLari = k.StatKarakter.SPD_Lari;
    Karakter3DMesh = k.MeshKarakter;
    anim = k.AnimKarakter;
    T_Kentut = k.SpawnSkill.T_Kentut;
    T_Ludah = k.SpawnSkill.T_Ludah;
    T_Teriak = k.SpawnSkill.T_Teriak;
    // Stops at the shorter list: with four slots and three skills, the fourth slot keeps the text
    // and image it already had.
    for (std::size_t i = 0; i < _UiSkill.size() && i < k.SetSkill.Skill.size(); ++i) {
        const SkillSet& s = k.SetSkill.Skill[i];
        if (_UiSkill[i].TulisanSkill) _UiSkill[i].TulisanSkill->text = s.NamaSkill;
        if (_UiSkill[i].GambarSkill) _UiSkill[i].GambarSkill->set_sprite(s.GambarSkill);
    }
}

// ---- every frame ---------------------------------------------------------------

void KolvekDevKontrol3D::on_update() {
    if (TmpSenjata) TmpSenjata->set_active(IsPakeSenjata);
    if (anim) {
        anim->set_float("IDAnimasi", static_cast<float>(IDAnimasi));
        anim->set_float("IDSenjata", static_cast<float>(IDSenjata));
        anim->set_float("IsPakeSenjata", IsPakeSenjata ? 1.0f : 0.0f);
    }
    // Written every frame, so a change of IDSenjata reaches the combo even in the middle of a
    // chain.
    if (AttackSystem) AttackSystem->IdTypeAttack = IDSenjata;  // the weapon picks the combo chain
    if (entity().position().y <= kFallLimitY) entity().set_position(kFallBackPoint);
    // While control() is skipped, neither velocity nor camera angles are updated. landing_check()
    // stays outside the condition so that a jump begun earlier can still end.
    if (!Meninggol && !DataPermanent::IsLagiNgobrol) control();
    landing_check();
}

void KolvekDevKontrol3D::control() {
    lp::Input& in = lp::input();
    if (in.key_pressed("LeftShift")) LagiLari = true;
    if (in.key_released("LeftShift")) {
        reset_model_rotation();
        LagiLari = false;
    }
    // The keyboard is read only when no on-screen joystick is assigned; the two are not combined.
    lp::Vec2 stick = JoystickKiri ? JoystickKiri->value() : in.keyboard_joystick();
    float h = stick.x, v = stick.y;
    float s = LagiLari ? PlayerSpeedLari : PlayerSpeed;
    lp::Quat cam = lp::math::angle_axis(CameraAngle, lp::math::up);
    // Makes the stick relative to the camera's heading: with CameraAngle 90, a stick pushed fully
    // forward (0, 1) becomes about (1, 0, 0), which at speed 4 is a velocity of 4 along world x.
    lp::Vec3 d = cam * lp::Vec3(h, 0, v);

    lp::Vec3 vel = rb ? rb->velocity() : lp::Vec3(0);
    if (!AnimasiCustom && rb) {
        // The vertical part is passed through unchanged; writing 0 there would cancel gravity and
        // jumps on each frame.
        rb->set_velocity({s * d.x, vel.y, s * d.z});
        vel = rb->velocity();
    }
    float a = lp::math::signed_angle(lp::math::forward,
                                     lp::math::normalized(lp::Vec3(h, 0, v)) + 0.001f * lp::math::forward, lp::math::up);
    // Facing is the camera heading plus the stick's own angle: CameraAngle 30 with the stick fully
    // right gives about 120 degrees.
    lp::Quat F = lp::math::angle_axis(CameraAngle + a, lp::math::up);
    // Covers jumps and emotes, where the player may still steer. During an attack neither branch
    // writes velocity, so the body just keeps the motion physics gives it.
    if (AnimasiCustom && !IsAttack && rb) {
        rb->set_velocity({s * d.x, vel.y, s * d.z});
        vel = rb->velocity();
        if (vel.x != 0) entity().set_rotation(lp::math::nlerp(entity().rotation(), F, kTurnFraction));
    }

    // Standing is read off the world-x velocity alone.
    bool standing = vel.x == 0;
    if (TipeKamera == static_cast<int>(CamSet::Mode_TPS)) {
        if (standing) {
            set_stop(true);
            if (LagiLari) {
                // Coming to a halt ends the run, so the next movement starts at walking speed
                // until running is requested again.
                LagiLari = false;
                reset_model_rotation();
            }
        } else if (!AnimasiCustom) {
            play_state(LagiLari ? "Lari" : "Jalan");
            set_stop(false);
            // Each frame covers about a third of the remaining turn: after three frames roughly
            // 0.675 * 0.675 * 0.675 = 31 percent of it is left.
            entity().set_rotation(lp::math::nlerp(entity().rotation(), F, kTurnFraction));
        }
    } else {
        if (standing) {
            set_stop(true);
            LagiLari = false;
        } else if (!AnimasiCustom) {
            play_state(LagiLari ? "Lari" : "Jalan");
            set_stop(false);
        }
        // First person snaps the body to the camera heading without smoothing, standing or moving,
        // and overrides the turn made above for custom animations.
        entity().set_rotation(cam);
        reset_model_rotation();
    }

    if (TouchField) {
        lp::Vec2 td = TouchField->TouchDist;
        CameraAngle += td.x * CameraSpeed.x;
        // Both vertical angles follow the drag whichever camera is active. With the default
        // speeds, a 100 pixel drag takes CameraAngleY from 0.5 to 0.1, its lower clamp, and
        // CameraAngleYFPS from 0 to -20.
        CameraAngleY = std::clamp(CameraAngleY - td.y * CameraSpeed.y, ClampY.x, ClampY.y);
        CameraAngleYFPS = std::clamp(CameraAngleYFPS - td.y * CameraSpeedFPS, ClampYFPS.x, ClampYFPS.y);
    }
    // v_SetKamera stores the id without checking it, so the index has to be tested before use.
    if (TipeKamera >= 0 && static_cast<std::size_t>(TipeKamera) < Kamera.size() && Kamera[TipeKamera]) {
        lp::Entity* cam_entity = Kamera[static_cast<std::size_t>(TipeKamera)].get();
        if (auto* orbit = cam_entity->get<lp::OrbitCamera>()) {
            orbit->horizontal = CameraAngle;
            orbit->vertical = CameraAngleY;
        }
        // Only the pitch is set on this camera; the heading was already applied to the player's
        // own rotation.
        if (TipeKamera == static_cast<int>(CamSet::Mode_FPS))
            cam_entity->set_local_rotation(lp::math::euler(CameraAngleYFPS, 0, 0));
    }
    // Stays last so that facing the target wins over the rotations chosen above. CheckTarget()
    // rescans the sensor on each frame this is on.
    if (HadapMusuh)
        if (lp::Entity* target = CheckTarget()) entity().look_at(target->position());
}

void KolvekDevKontrol3D::landing_check() {
    if (BisaLoncat) return;
    s_CheckLoncat += lp::time().delta;
    // Right after take-off the ray would still hit the ground just left, and the jump would end at
    // once.
    if (s_CheckLoncat < kLandingDelay) return;
    auto hit = lp::physics::raycast(entity().position(), -lp::math::up, kLandingRay);
    if (!hit || !hit->entity) return;
    const std::string& tag = hit->entity->tag();
    // Only listed tags count as ground. Over anything else the player stays airborne, and with an
    // empty list a jump does not end here.
    if (std::find(ListBisaLoncat.begin(), ListBisaLoncat.end(), tag) == ListBisaLoncat.end()) return;
    float vx = rb ? rb->velocity().x : 0;
    if (vx != 0) {
        play_state(LagiLari ? "Lari" : "Jalan");
    } else {
        play_state("Idle");
        lp::log::debug("Nabrak Tanah Diem");
    }
    // Set even when landing on the move; control() clears it again on the next frame that plays a
    // walking state.
    set_stop(true);
    BisaLoncat = true;
    // Hands the body back to the walking states and lets v_ATK accept presses again.
    AnimasiCustom = false;
}

// ---- jumping and trampolines ---------------------------------------------------

void KolvekDevKontrol3D::Btn_Loncat() {
    if (Meninggol || !BisaLoncat) return;
    BisaLoncat = false;
    play_state("Loncat");
    // IsAttack is left alone, so a jump made outside an attack can be steered in the air.
    AnimasiCustom = true;
    if (rb) rb->add_force(lp::math::up * PlayerJump);
    start_sequence(jump_settle());
    // Restarts the air timer that landing_check() compares with kLandingDelay.
    s_CheckLoncat = 0;
    play_sound(13);
}

lp::Sequence KolvekDevKontrol3D::jump_settle() {
    co_await lp::wait(0.05f);
    // Repeats the airborne mark in case something set BisaLoncat back to true within the 0.05 s
    // after take-off.
    BisaLoncat = false;
}

void KolvekDevKontrol3D::trampoline(bool first_touch) {
    // Applied on first touch and again for each stay report, so the push adds up with contact
    // time: at the default values five calls equal one jump, 5 * 60 = 300.
    if (rb) rb->add_force(lp::math::up * PlayerTrampoline);
    BisaLoncat = false;
    play_state("Loncat");
    AnimasiCustom = true;
    if (first_touch) play_sound(19);
}

void KolvekDevKontrol3D::on_collision_enter(const lp::Contact& c) {
    if (c.other_tag() == "Trampoline") trampoline(true);
}

void KolvekDevKontrol3D::on_collision_stay(const lp::Contact& c) {
    // Passes false so that the sound is not restarted on every report while contact lasts.
    if (c.other_tag() == "Trampoline") trampoline(false);
}

// ---- buttons and operations ----------------------------------------------------

void KolvekDevKontrol3D::Btn_Lari(bool Lari) {
    if (Meninggol) return;
    LagiLari = Lari;
    if (!Lari) reset_model_rotation();
}

void KolvekDevKontrol3D::btn_ToggleCamera() {
    // Any mode other than third person, even an unknown id, toggles back to camera 0. The event is
    // raised after the switch, so listeners already see the new TipeKamera.
    if (TipeKamera == static_cast<int>(CamSet::Mode_TPS)) {
        v_SetKamera(1);
        _event.OnFPSMode.raise();
    } else {
        v_SetKamera(0);
        _event.OnTPSMode.raise();
    }
    play_sound(0);
}

void KolvekDevKontrol3D::v_SetKamera(std::int32_t id) {
    TipeKamera = id;
    // Without this, switching to first person and back within half a second would let the older
    // sequence hide the model in third person.
    stop_sequence(mesh_sequence_);
    mesh_sequence_ = start_sequence(mesh_visibility(id));
    for (auto& k : Kamera)
        if (k) k->set_active(false);
    // An id with no camera leaves all of them inactive, and any id other than 0 still hides the
    // model.
    if (id >= 0 && static_cast<std::size_t>(id) < Kamera.size() && Kamera[static_cast<std::size_t>(id)])
        Kamera[static_cast<std::size_t>(id)]->set_active(true);
}

lp::Sequence KolvekDevKontrol3D::mesh_visibility(std::int32_t id) {
    if (id != 0) {
        // First person begins looking level, whatever pitch earlier drags had built up.
        CameraAngleYFPS = 0;
        co_await lp::wait(0.5f);
        set_mesh_visible(Karakter3DMesh.get(), false);
    } else {
        co_await lp::next_frame();
        set_mesh_visible(Karakter3DMesh.get(), true);
    }
}

void KolvekDevKontrol3D::PlayAnimEmote() {
    if (NamaEmote.empty()) return;
    AnimasiCustom = true;
    play_state(NamaEmote);
    // AnimasiCustom is released after 0.3 s, so from then on walking replaces the emote, while a
    // player who stands still is not given a new state by control().
    start_sequence(emote_end());
}

lp::Sequence KolvekDevKontrol3D::emote_end() {
    co_await lp::wait(0.3f);
    AnimasiCustom = false;
}

void KolvekDevKontrol3D::PlayAnim(std::string NamaAnim) {
    // No timer ends this one: the flag holds until something else clears it, such as v_Reset, a
    // landing or CustomAnimasi on the model.
    AnimasiCustom = true;
    play_state(NamaAnim);
}

void KolvekDevKontrol3D::v_SetNgobrol(bool cek) {
    DataPermanent::IsLagiNgobrol = cek;
    // control() stops running once the flag is set, so the walking animation must be told to stop
    // here. When talking ends, control() takes over again and nothing needs undoing.
    if (cek) set_stop(true);
}

void KolvekDevKontrol3D::v_SaveLoadPosisi(bool save) {
    lp::Store& store = lp::progress();
    if (save) {
        lp::Vec3 p = entity().position();
        store.set_float(keys::PosX, p.x);
        store.set_float(keys::PosY, p.y);
        store.set_float(keys::PosZ, p.z);
        lp::log::debug("Save Data");
        return;
    }
    // PosX stands for all three values, since saving writes them together. With nothing saved, the
    // player stays where the scene placed it.
    if (!store.has(keys::PosX)) return;
    entity().set_position({store.get_float(keys::PosX), store.get_float(keys::PosY), store.get_float(keys::PosZ)});
}

void KolvekDevKontrol3D::v_PindahLokasi(lp::Vec3 Lokasi) { entity().set_position(Lokasi); }

void KolvekDevKontrol3D::v_PindahLokasiKe(lp::Ref<lp::Entity> Lokasi) {
    if (Lokasi) entity().set_position(Lokasi->position());
}

// Sets a position relative to the parent, unlike the other moves, which use world coordinates.
void KolvekDevKontrol3D::v_Pindah_Ke_Musuh1() { entity().set_local_position({185.24f, 5, 72}); }

void KolvekDevKontrol3D::v_Reset() {
    v_SetKamera(0);
    play_state("Idle");
    set_stop(true);
    // Marks the player as grounded, which also makes landing_check() return at once. Position,
    // velocity and IsAttack are not touched.
    BisaLoncat = true;
    AnimasiCustom = false;
}

void KolvekDevKontrol3D::AksiAnimasi(std::int32_t ID) {
    // Uses Action_Event and not the similar Action list. Ids arrive from animation events through
    // KolvekDevAction, and one outside the list is ignored.
    if (ID >= 0 && static_cast<std::size_t>(ID) < Action_Event.size()) Action_Event[static_cast<std::size_t>(ID)].raise();
}

void KolvekDevKontrol3D::v_EventKamera(std::string key, float waktu) {
    // Keyed camera set-ups come with the camera events; until then there is nothing to switch.
    lp::log::debug("camera event {} for {} s", key, waktu);
}

void KolvekDevKontrol3D::v_CheckSpawner() {
    // Spawn areas refill themselves from here once they exist in the scene.
}

lp::Entity* KolvekDevKontrol3D::CheckTarget() {
    if (!sensor) return nullptr;
    // Refreshes the detections first, so the answer does not depend on when the sensor last
    // scanned. Callers must handle null, returned when there is no sensor or nothing is in range.
    sensor->scan_now();
    auto near = sensor->detected_by_distance();
    return near.empty() ? nullptr : near.front();
}

// ---- helpers -------------------------------------------------------------------

void KolvekDevKontrol3D::reset_model_rotation() {
    // This is the identity rotation with w first. It straightens the model relative to its parent
    // and leaves the player's own heading alone.
    if (Karakter3D) Karakter3D->set_local_rotation(lp::Quat(1, 0, 0, 0));
}

void KolvekDevKontrol3D::play_state(const std::string& s) {
    // anim stays empty if no character was selected and the scene assigns none, so the check lets
    // callers play states unconditionally.
    if (anim) anim->play(s);
}

void KolvekDevKontrol3D::set_stop(bool stop) {
    if (anim) anim->set_bool("Stop", stop);
}

// ---- scene files ---------------------------------------------------------------

using K3 = KolvekDevKontrol3D;

// The names follow the enumerator order, Mode_TPS = 0 and Mode_FPS = 1, and must keep doing so.
LP_ENUM(K3::CamSet, "Mode_TPS", "Mode_FPS");

LP_RECORD(K3::Stats) {
    c.field<&K3::Stats::MaxHP>("MaxHP");
    c.field<&K3::Stats::SPD>("SPD");
    c.field<&K3::Stats::SPD_Lari>("SPD_Lari");
}
LP_RECORD(K3::TmpatSpawn) {
    c.field<&K3::TmpatSpawn::T_Ludah>("T_Ludah");
    c.field<&K3::TmpatSpawn::T_Kentut>("T_Kentut");
    c.field<&K3::TmpatSpawn::T_Teriak>("T_Teriak");
}
LP_RECORD(K3::SkillSet) {
    c.field<&K3::SkillSet::NamaSkill>("NamaSkill");
    c.field<&K3::SkillSet::GambarSkill>("GambarSkill");
    c.field<&K3::SkillSet::CDSkill>("CDSkill");
}
LP_RECORD(K3::_SkillSet) { c.field<&K3::_SkillSet::Skill>("Skill"); }
LP_RECORD(K3::Karakter) {
    c.field<&K3::Karakter::NamaKarakter>("NamaKarakter");
    c.field<&K3::Karakter::Object3D>("Object3D");
    c.field<&K3::Karakter::MeshKarakter>("MeshKarakter");
    c.field<&K3::Karakter::AnimKarakter>("AnimKarakter");
    c.field<&K3::Karakter::StatKarakter>("StatKarakter");
    c.field<&K3::Karakter::SpawnSkill>("SpawnSkill");
    c.field<&K3::Karakter::SetSkill>("SetSkill");
}
LP_RECORD(K3::UiSkill) {
    c.field<&K3::UiSkill::TulisanSkill>("TulisanSkill");
    c.field<&K3::UiSkill::GambarSkill>("GambarSkill");
}
LP_RECORD(K3::ListDMG) {
    c.field<&K3::ListDMG::Nama>("Nama");
    c.field<&K3::ListDMG::AutoHancur>("AutoHancur");
    c.field<&K3::ListDMG::AutoHide>("AutoHide");
    c.field<&K3::ListDMG::Knock>("Knock");
    c.field<&K3::ListDMG::DMGCustom>("DMGCustom");
    c.field<&K3::ListDMG::Clip>("Clip");
}
LP_RECORD(K3::ListPickup) {
    c.field<&K3::ListPickup::Nama>("Nama");
    c.field<&K3::ListPickup::AdaParent>("AdaParent");
    c.field<&K3::ListPickup::Score>("Score");
    c.field<&K3::ListPickup::Koin>("Koin");
    c.field<&K3::ListPickup::Darah>("Darah");
    c.field<&K3::ListPickup::Clip>("Clip");
    c.field<&K3::ListPickup::Aksi>("Aksi");
}
LP_RECORD(K3::CustomEvent) {
    c.field<&K3::CustomEvent::OnTPSMode>("OnTPSMode");
    c.field<&K3::CustomEvent::OnFPSMode>("OnFPSMode");
}

// IDKarakter and NamaEmote are static and not registered here, so they are shared state set from
// code, or for NamaEmote through v_SetNamaEmote.
LP_BEHAVIOUR(KolvekDevKontrol3D, lp::Behaviour) {
    c.field<&K3::_Karakter>("_Karakter");
    c.field<&K3::MaxHP>("MaxHP");
    c.field<&K3::PlayerHP>("PlayerHP");
    c.field<&K3::PlayerSpeed>("PlayerSpeed");
    c.field<&K3::PlayerSpeedLari>("PlayerSpeedLari");
    c.field<&K3::DoubleScore>("DoubleScore");
    c.field<&K3::DoubleKoin>("DoubleKoin");
    c.field<&K3::PlayerJump>("PlayerJump");
    c.field<&K3::PlayerTrampoline>("PlayerTrampoline");
    c.field<&K3::IDAnimasi>("IDAnimasi");
    c.field<&K3::IDSenjata>("IDSenjata");
    c.field<&K3::IsPakeSenjata>("IsPakeSenjata");
    c.field<&K3::TipeKamera>("TipeKamera");
    c.field<&K3::Kamera>("Kamera");
    c.field<&K3::CameraAngle>("CameraAngle");
    c.field<&K3::CameraAngleY>("CameraAngleY");
    c.field<&K3::CameraAngleYFPS>("CameraAngleYFPS");
    c.field<&K3::ClampY>("ClampY");
    c.field<&K3::ClampYFPS>("ClampYFPS");
    c.field<&K3::CameraSpeed>("CameraSpeed");
    c.field<&K3::CameraSpeedFPS>("CameraSpeedFPS");
    c.field<&K3::JoystickKiri>("JoystickKiri");
    c.field<&K3::TouchField>("TouchField");
    c.field<&K3::sensor>("sensor");
    c.field<&K3::anim>("anim");
    c.field<&K3::rb>("rb");
    c.field<&K3::collider>("collider");
    c.field<&K3::Karakter3D>("Karakter3D");
    c.field<&K3::Karakter3DMesh>("Karakter3DMesh");
    c.field<&K3::TmpSenjata>("TmpSenjata");
    c.field<&K3::T_Ludah>("T_Ludah");
    c.field<&K3::T_Kentut>("T_Kentut");
    c.field<&K3::T_Teriak>("T_Teriak");
    c.field<&K3::_UiSkill>("_UiSkill");
    c.field<&K3::ListBisaLoncat>("ListBisaLoncat");
    c.field<&K3::_event>("_event");
    c.field<&K3::Action>("Action");
    c.field<&K3::Action_Event>("Action_Event");
    c.field<&K3::s_CheckLoncat>("s_CheckLoncat");
    c.field<&K3::AnimasiCustom>("AnimasiCustom");
    c.field<&K3::LagiLari>("LagiLari");
    c.field<&K3::Meninggol>("Meninggol");
    c.field<&K3::HadapMusuh>("HadapMusuh");
    c.field<&K3::BisaLoncat>("BisaLoncat");
    c.field<&K3::IsAttack>("IsAttack");
    c.field<&K3::IsKebal>("IsKebal");
    c.op<&K3::Btn_Lari>("Btn_Lari");
    c.op<&K3::Btn_Loncat>("Btn_Loncat");
    c.op<&K3::btn_ToggleCamera>("btn_ToggleCamera");
    c.op<&K3::v_SetKamera>("v_SetKamera");
    c.op<&K3::v_GetKameraID>("v_GetKameraID");
    c.op<&K3::v_SetNamaEmote>("v_SetNamaEmote");
    c.op<&K3::PlayAnimEmote>("PlayAnimEmote");
    c.op<&K3::PlayAnim>("PlayAnim");
    c.op<&K3::v_SetNgobrol>("v_SetNgobrol");
    c.op<&K3::v_SaveLoadPosisi>("v_SaveLoadPosisi");
    c.op<&K3::v_PindahLokasi>("v_PindahLokasi");
    // Registered under the same name as the Vec3 version above, so scene files use v_PindahLokasi
    // for both a position and an entity.
    c.op<&K3::v_PindahLokasiKe>("v_PindahLokasi");
    c.op<&K3::v_Pindah_Ke_Musuh1>("v_Pindah_Ke_Musuh1");
    c.op<&K3::v_Reset>("v_Reset");
    c.op<&K3::AksiAnimasi>("AksiAnimasi");
    c.op<&K3::HadapMusuhApaEnda>("HadapMusuhApaEnda");
    c.op<&K3::v_EventKamera>("v_EventKamera");
    c.op<&K3::v_CheckSpawner>("v_CheckSpawner");

    // ---- attacks, health, hits and respawn
    c.field<&K3::SliderDarah>("SliderDarah");
    c.field<&K3::TeksDamage>("TeksDamage");
    // May be left empty: on_update checks it before passing on the weapon.
    c.field<&K3::AttackSystem>("AttackSystem");
    c.field<&K3::Skill1>("Skill1");
    c.field<&K3::Skill2>("Skill2");
    c.field<&K3::Skill3>("Skill3");
    c.field<&K3::Skill4>("Skill4");
    c.field<&K3::Obj_Ludah>("Obj_Ludah");
    c.field<&K3::Obj_Tarik_Musuh>("Obj_Tarik_Musuh");
    c.field<&K3::KarakterObj>("KarakterObj");
    c.field<&K3::BuayaObj>("BuayaObj");
    c.field<&K3::UiHilang>("UiHilang");
    c.field<&K3::gg>("gg");
    c.field<&K3::pos>("pos");
    c.field<&K3::ListKenaDamage>("ListKenaDamage");
    c.field<&K3::ListPickupKoin>("ListPickupKoin");
    c.field<&K3::OnHitted>("OnHitted");
    c.field<&K3::OnMeninggal>("OnMeninggal");
    c.op<&K3::Btn_Attack>("Btn_Attack");
    c.op<&K3::CheckTarget>("CheckTarget");
    c.op<&K3::RotasiKeMusuh>("RotasiKeMusuh");
    c.op<&K3::LoncatKeMusuh>("LoncatKeMusuh");
    c.op<&K3::TargetOffset>("TargetOffset");
    c.op<&K3::SpawnPeluru>("SpawnPeluru");
    c.op<&K3::SpawnAim>("SpawnAim");
    // An entity path names the spawn point; a template name (or a template file) the thing to spawn.
    c.op<static_cast<void (K3::*)(lp::Ref<lp::Entity>)>(&K3::SpawnObj)>("SpawnObj");
    // SpawnObj is overloaded, so a plain &K3::SpawnObj would be ambiguous; each cast selects one
    // version.
    c.op<static_cast<void (K3::*)(lp::Prefab)>(&K3::SpawnObj)>("SpawnObj");
    c.op<&K3::SetSensor>("SetSensor");
    c.op<&K3::SetMaxDarah>("SetMaxDarah");
    c.op<&K3::SetMaxDarahAja>("SetMaxDarahAja");
    c.op<&K3::SetTextDarah>("SetTextDarah");
    c.op<&K3::TambahDarah>("TambahDarah");
    c.op<&K3::KnockCustom>("KnockCustom");
    c.op<&K3::Knocked>("Knocked");
    c.op<&K3::CheckDarah>("CheckDarah");
    c.op<&K3::v_ResetKarakter>("v_ResetKarakter");
}
