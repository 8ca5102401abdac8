/*
 * Keeps money, enemy coins and score and shows them in labels. The two coin methods read the
 * store, add the amount, update the label and write the sum back, while the score lives only in
 * DataScore. Labels are optional: a null one is skipped and the amount still changes.
 */
#include "core/GameSystem.h"

#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/Progress.h"
#include "platform/util/NumberFormat.h"

// The GameSystem created last becomes the one reached through instance.
void GameSystem::on_create() { instance = this; }

void GameSystem::on_start() {
    DataDuit = lp::progress().get_int(keys::duit);
    DataDuitMusuh = lp::progress().get_int(keys::duitmusuh);
    if (Teks_Uang) Teks_Uang->text = "Rp. " + lp::fmt_num::int_text(DataDuit);
    // Shows DataScore as it stands, which may be a value set through its registered field.
    v_SetText();
    if (Teks_KoinMusuh) Teks_KoinMusuh->text = ": " + lp::fmt_num::int_text(DataDuitMusuh);
}

// The old DataDuit is ignored: if it holds 100 but a shop has left 40 in the store, a Score of 10
// gives 50, not 110.
void GameSystem::Info_TambahKoin(std::int32_t Score) {
    // Read the store first: shops, vouchers and rewarded ads write it directly.
    DataDuit = lp::progress().get_int(keys::duit) + Score;
    if (Teks_Uang) Teks_Uang->text = "Rp. " + lp::fmt_num::int_text(DataDuit);
    lp::progress().set_int(keys::duit, DataDuit);
}

void GameSystem::Info_TambahKoinMusuh(std::int32_t data) {
    DataDuitMusuh = lp::progress().get_int(keys::duitmusuh) + data;
    if (Teks_KoinMusuh) Teks_KoinMusuh->text = ": " + lp::fmt_num::int_text(DataDuitMusuh);
    lp::progress().set_int(keys::duitmusuh, DataDuitMusuh);
    lp::log::debug("Nambah Berapa : {}", data);
}

void GameSystem::Info_TambahScore(std::int32_t Score) {
    DataScore += Score;
    v_SetText();
}

void GameSystem::v_SetText() {
    if (Teks_Score) Teks_Score->text = lp::fmt_num::int_text(DataScore);
}

void GameSystem::GameSelesai() {
    if (UI_Selesai) UI_Selesai->set_active(true);
}

void GameSystem::v_KameraHitam() {
    // The fade through black is drawn by the camera effects; see CameraEffects.
    lp::log::debug("fade through black 1.6 s");
}

LP_BEHAVIOUR(GameSystem, lp::Behaviour) {
    c.field<&GameSystem::Player>("Player");
    c.field<&GameSystem::UI_Selesai>("UI_Selesai");
    c.field<&GameSystem::Teks_Uang>("Teks_Uang");
    c.field<&GameSystem::Teks_Score>("Teks_Score");
    c.field<&GameSystem::Teks_KoinMusuh>("Teks_KoinMusuh");
    c.field<&GameSystem::DataScore>("DataScore");
    c.field<&GameSystem::DataDuit>("DataDuit");
    c.field<&GameSystem::DataDuitMusuh>("DataDuitMusuh");
    c.op<&GameSystem::Info_TambahKoin>("Info_TambahKoin");
    c.op<&GameSystem::Info_TambahKoinMusuh>("Info_TambahKoinMusuh");
    c.op<&GameSystem::Info_TambahScore>("Info_TambahScore");
    c.op<&GameSystem::v_SetText>("v_SetText");
    c.op<&GameSystem::GameSelesai>("GameSelesai");
    c.op<&GameSystem::v_KameraHitam>("v_KameraHitam");
}
