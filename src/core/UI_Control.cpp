/*
 * Turns button presses into scene changes, sounds and small settings calls. A scene change stores
 * its goal in the static Scene_Name and then calls play_end, which either plays the panel's "end"
 * state or goes straight to WhereToMove; the name must therefore be set before play_end runs. The
 * other operations pass a value on to the sound, music, player, time or store code, and those that
 * use a sound or music instance do nothing while it is null.
 */
#include "core/UI_Control.h"

#include "core/KumpulanSuara.h"
#include "core/LaguBackground.h"
#include "core/StoredKeys.h"
#include "platform/anim/Animator.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/store/Progress.h"
#include "player/KolvekDevKontrol3D.h"

namespace {
void click() {
    if (KumpulanSuara::instance) KumpulanSuara::instance->PanggilSuara(0);
}
} // namespace

void UI_Control::play_end() {
    // The "end" transition's last frame calls WhereToMove; a panel without one moves at once.
    auto* anim = get<lp::Animator>();
    if (anim && anim->definition && anim->definition->find_state("end") >= 0) anim->play("end");
    else WhereToMove();
}

void UI_Control::Btn_Pindah(std::string where) {
    // The panel may be hidden when this is called, and its animator has to be active for the "end"
    // transition to play.
    entity().set_active(true);
    click();
    Scene_Name = std::move(where);
    play_end();
}

void UI_Control::Btn_Restart() {
    // A restart is an ordinary scene change whose goal is the scene already running.
    Scene_Name = lp::engine().active_scene_name();
    play_end();
    click();
}

void UI_Control::WhereToMove() { lp::engine().request_scene(Scene_Name); }

void UI_Control::SaveSceneName() { SaveScene = lp::engine().active_scene_name(); }

void UI_Control::Btn_ExitGame() {
    click();
    // Only Android quits here; on other platforms the button just clicks.
    if (lp::app::is_android()) lp::app::request_quit();
}

void UI_Control::Btn_Url(std::string site) {
    click();
    lp::app::open_url(site);
}

void UI_Control::close() {
    entity().set_active(false);
    click();
}

void UI_Control::Destroyed() { entity().destroy(); }

void UI_Control::CustomSuara(std::int32_t id) {
    if (KumpulanSuara::instance) KumpulanSuara::instance->PanggilSuara(id);
}

void UI_Control::SetTime(float data) { lp::engine().set_time_scale(data); }

void UI_Control::v_SetIdKarakter(std::int32_t id) { KolvekDevKontrol3D::IDKarakter = id; }

void UI_Control::v_SetLagu(std::int32_t id) {
    if (LaguBackground::instance) LaguBackground::instance->v_GantiLagu(id);
}

void UI_Control::v_ResetDataPosPlayer() {
    // The three coordinates are removed together, so a stored position is never left with only
    // some of its axes.
    lp::progress().remove(keys::PosX);
    lp::progress().remove(keys::PosY);
    lp::progress().remove(keys::PosZ);
}

LP_BEHAVIOUR(UI_Control, lp::Behaviour) {
    c.field<&UI_Control::OnEnables>("OnEnables");
    c.field<&UI_Control::OnDisables>("OnDisables");
    c.op<&UI_Control::Btn_Pindah>("Btn_Pindah");
    c.op<&UI_Control::Btn_Restart>("Btn_Restart");
    c.op<&UI_Control::WhereToMove>("WhereToMove");
    c.op<&UI_Control::SaveSceneName>("SaveSceneName");
    c.op<&UI_Control::Btn_ExitGame>("Btn_ExitGame");
    c.op<&UI_Control::Btn_Url>("Btn_Url");
    c.op<&UI_Control::close>("close");
    c.op<&UI_Control::Destroyed>("Destroyed");
    c.op<&UI_Control::CustomSuara>("CustomSuara");
    c.op<&UI_Control::SetTime>("SetTime");
    c.op<&UI_Control::v_SetIdKarakter>("v_SetIdKarakter");
    c.op<&UI_Control::v_SetLagu>("v_SetLagu");
    c.op<&UI_Control::v_ResetDataPosPlayer>("v_ResetDataPosPlayer");
}
