#pragma once
// The player: shows the chosen playable character, turns the joystick and the
// camera drag area into movement and camera orbit, drives the locomotion states of
// the character's animation, jumps, bounces on trampolines, lands, keeps the saved
// position and switches between the third- and first-person camera. One per
// playable scene, reached through `instance`.
#include "platform/audio/AudioClipAsset.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

#include <string>
#include <vector>

namespace lp {
class Animator;
class RigidBody;
class Collider;
class Joystick;
class Label;
class UiImage;
class Sprite;
class DetectionSensor;
class Slider;
class DamageNumbers;
} // namespace lp
class FixedTouchField;
class KolvekDevComboAttack;

class KolvekDevKontrol3D : public lp::Behaviour {
public:
    struct Stats {
        std::int32_t MaxHP = 150;
        float SPD = 4;
        float SPD_Lari = 7;
    };
    struct TmpatSpawn {
        lp::Ref<lp::Entity> T_Ludah, T_Kentut, T_Teriak;
    };
    struct SkillSet {
        std::string NamaSkill;
        std::string GambarSkill;  // sprite name
        float CDSkill = 5;
    };
    struct _SkillSet {
        std::vector<SkillSet> Skill;
    };
    struct Karakter {
        std::string NamaKarakter;
        lp::Ref<lp::Entity> Object3D;
        lp::Ref<lp::Entity> MeshKarakter;  // the model's visible parts, hidden in first person
        lp::Ref<lp::Animator> AnimKarakter;
        Stats StatKarakter;
        TmpatSpawn SpawnSkill;
        _SkillSet SetSkill;
    };
    struct UiSkill {
        lp::Ref<lp::Label> TulisanSkill;
        lp::Ref<lp::UiImage> GambarSkill;
    };
    struct CustomEvent {
        lp::SceneEvent OnTPSMode, OnFPSMode;
    };
    enum class CamSet { Mode_TPS = 0, Mode_FPS = 1 };

    static inline lp::Ref<KolvekDevKontrol3D> instance;
    static inline std::int32_t IDKarakter = 0;
    static inline std::string NamaEmote;

    std::vector<Karakter> _Karakter;
    float MaxHP = 150;
    float PlayerHP = 150;
    float PlayerSpeed = 4;
    float PlayerSpeedLari = 7;
    float DoubleScore = 1;
    float DoubleKoin = 1;
    float PlayerJump = 300;
    float PlayerTrampoline = 60;
    std::int32_t IDAnimasi = 0;
    std::int32_t IDSenjata = 0;
    bool IsPakeSenjata = false;
    std::int32_t TipeKamera = 0;
    std::vector<lp::Ref<lp::Entity>> Kamera;
    float CameraAngle = 0;
    float CameraAngleY = 0.5f;
    float CameraAngleYFPS = 0;
    lp::Vec2 ClampY{0.1f, 0.9f};
    lp::Vec2 ClampYFPS{-60, 60};
    lp::Vec2 CameraSpeed{0.3f, 0.004f};
    float CameraSpeedFPS = 0.2f;
    lp::Ref<lp::Joystick> JoystickKiri;
    lp::Ref<FixedTouchField> TouchField;
    lp::Ref<lp::DetectionSensor> sensor;
    lp::Ref<lp::Animator> anim;
    lp::Ref<lp::RigidBody> rb;
    lp::Ref<lp::Collider> collider;
    lp::Ref<lp::Entity> Karakter3D;
    lp::Ref<lp::Entity> Karakter3DMesh;
    lp::Ref<lp::Entity> TmpSenjata;
    lp::Ref<lp::Entity> T_Ludah, T_Kentut, T_Teriak;
    std::vector<UiSkill> _UiSkill;
    std::vector<std::string> ListBisaLoncat;
    CustomEvent _event;
    std::vector<lp::SceneEvent> Action;
    std::vector<lp::SceneEvent> Action_Event;
    float s_CheckLoncat = 0;

    bool AnimasiCustom = false;
    bool LagiLari = false;
    bool Meninggol = false;
    bool HadapMusuh = false;
    bool BisaLoncat = true;
    bool IsAttack = false;
    bool IsKebal = false;

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_collision_enter(const lp::Contact& c) override;
    void on_collision_stay(const lp::Contact& c) override;

    // ---- operations for buttons, animation events and scene events
    void Btn_Lari(bool Lari);
    void Btn_Loncat();
    void btn_ToggleCamera();
    void v_SetKamera(std::int32_t id);
    std::int32_t v_GetKameraID() const { return TipeKamera; }
    void v_SetNamaEmote(std::string nama) { NamaEmote = std::move(nama); }
    void PlayAnimEmote();
    void PlayAnim(std::string NamaAnim);
    void v_SetNgobrol(bool cek);
    void v_SaveLoadPosisi(bool save);
    void v_PindahLokasi(lp::Vec3 Lokasi);
    void v_PindahLokasiKe(lp::Ref<lp::Entity> Lokasi);
    void v_Pindah_Ke_Musuh1();
    void v_Reset();
    void AksiAnimasi(std::int32_t ID);
    void HadapMusuhApaEnda(bool check) { HadapMusuh = check; }
    void v_EventKamera(std::string key, float waktu);
    void v_CheckSpawner();
    // The nearest object the sensor detects, or none (refreshes the sensor at once).
    lp::Entity* CheckTarget();

private:
    void v_SetAwal();
    void control();
    void landing_check();
    void trampoline(bool first_touch);
    void reset_model_rotation();
    void play_state(const std::string& s);
    void set_stop(bool stop);
    lp::Sequence mesh_visibility(std::int32_t id);
    lp::Sequence jump_settle();
    lp::Sequence emote_end();

    lp::SequenceHandle mesh_sequence_;

    // ==== attacks, health, hits and respawn ======================================
    // (bodies in KolvekDevKontrol3DCombat.cpp and KolvekDevKontrol3DHealth.cpp)
public:
    // What a tagged damage volume does to the player when it touches it.
    struct ListDMG {
        std::string Nama;  // tag of the damaging entity; "Ilmu" also plays the knock-back
        bool AutoHancur = false;
        bool AutoHide = false;
        bool Knock = false;
        std::int32_t DMGCustom = 0;
        lp::AudioClipAsset Clip;
    };
    // What a tagged pick-up pays when the player touches it.
    struct ListPickup {
        std::string Nama;
        bool AdaParent = false;  // the pick-up is part of a bigger object: remove that
        std::int32_t Score = 0;
        std::int32_t Koin = 0;
        std::int32_t Darah = 0;
        lp::AudioClipAsset Clip;
        lp::SceneEvent Aksi;
    };

    lp::Ref<lp::Slider> SliderDarah;       // the HP bar; its label is a child
    lp::Ref<lp::DamageNumbers> TeksDamage;
    lp::Ref<KolvekDevComboAttack> AttackSystem;
    lp::Prefab Skill1, Skill2, Skill3, Skill4;
    lp::Prefab Obj_Ludah;
    lp::Prefab Obj_Tarik_Musuh;
    lp::Ref<lp::Entity> KarakterObj, BuayaObj, UiHilang;
    lp::Ref<lp::Entity> gg;   // the last thing the player fired or spawned
    lp::Ref<lp::Entity> pos;  // where SpawnObj puts things
    std::vector<ListDMG> ListKenaDamage;
    std::vector<ListPickup> ListPickupKoin;
    lp::SceneEvent OnHitted;
    lp::SceneEvent OnMeninggal;

    void on_trigger_enter(const lp::Contact& c) override;

    // ---- attacks
    void Btn_Attack(std::int32_t id);
    void RotasiKeMusuh();
    void LoncatKeMusuh();
    lp::Vec3 TargetOffset(lp::Ref<lp::Entity> target) const;
    void SpawnPeluru(std::int32_t IdSerangan);
    void SpawnAim(std::int32_t IdSerangan);
    void SpawnObj(lp::Ref<lp::Entity> _pos) { pos = std::move(_pos); }
    void SpawnObj(lp::Prefab obj);
    void SetSensor(float angka);

    // ---- health
    void SetMaxDarah();
    void SetMaxDarahAja();
    void SetTextDarah();
    void TambahDarah(std::int32_t Darah);
    void KnockCustom(float Knock);
    void Knocked();
    void CheckDarah();
    void v_ResetKarakter();

private:
    lp::Entity* copy_projectile(std::int32_t IdSerangan);
    void take_damage(const ListDMG& d, lp::Entity& other);
    void take_pickup(const ListPickup& p, lp::Entity& other);
    lp::Sequence death_sequence();

    lp::SequenceHandle death_sequence_;
};
