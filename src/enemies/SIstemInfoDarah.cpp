/*
 * Fills a target's health panel and counts down until it hides itself. UpdateText writes the
 * values without touching the timer, so new values alone do not keep the panel up. on_enable
 * starts TimerSaatIni, and on_update deactivates the entity once it has run out.
 */
#include "enemies/SIstemInfoDarah.h"

#include "platform/core/Engine.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"
#include "platform/util/NumberFormat.h"

namespace {
constexpr float kShowSeconds = 5;
}

void SIstemInfoDarah::on_enable() { TimerSaatIni = kShowSeconds; }

void SIstemInfoDarah::on_update() {
    // The update that takes the timer below zero still returns; hiding happens on the next one.
    if (TimerSaatIni >= 0) {
        TimerSaatIni -= lp::time().delta;
        return;
    }
    // Refilled before hiding, so no spent timer is left behind for the next showing.
    TimerSaatIni = kShowSeconds;
    entity().set_active(false);
}

void SIstemInfoDarah::UpdateText(std::string nama, float darah, float MaxDarah) {
    DarahSaatIni = darah;
    DarahMax = MaxDarah;
    // A target without a full health shows an empty bar rather than a broken one.
    if (GambarDarah) GambarDarah->set_fill_amount(MaxDarah > 0 ? darah / MaxDarah : 0);
    if (TeksNama) TeksNama->text = std::move(nama);
    if (TeksDarah) TeksDarah->text = lp::fmt_num::float_text(darah) + " / " + lp::fmt_num::float_text(MaxDarah);
}

using SD = SIstemInfoDarah;

LP_BEHAVIOUR(SIstemInfoDarah, lp::Behaviour) {
    c.field<&SD::TeksNama>("TeksNama");
    c.field<&SD::TeksDarah>("TeksDarah");
    c.field<&SD::GambarDarah>("GambarDarah");
    c.field<&SD::DarahSaatIni>("DarahSaatIni");
    c.field<&SD::DarahMax>("DarahMax");
    c.field<&SD::TimerSaatIni>("TimerSaatIni");
    c.op<&SD::UpdateText>("UpdateText");
}
