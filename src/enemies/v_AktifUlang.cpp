/*
 * Adds up time in s while Target is inactive and switches it on again after Jeda seconds; a direct
 * call to v_Aktifkan does so at once and restarts the count.
 */
#include "enemies/v_AktifUlang.h"

#include "platform/core/Engine.h"

void v_AktifUlang::on_update() {
    if (Jeda <= 0 || !Target || Target->active_self()) return;
    s += lp::time().delta;
    if (s >= Jeda) v_Aktifkan();
}

void v_AktifUlang::v_Aktifkan() {
    s = 0;
    if (Target) Target->set_active(true);
}

LP_BEHAVIOUR(v_AktifUlang, lp::Behaviour) {
    c.field<&v_AktifUlang::Target>("Target");
    c.field<&v_AktifUlang::Jeda>("Jeda");
    c.field<&v_AktifUlang::s>("s");
    c.op<&v_AktifUlang::v_Aktifkan>("v_Aktifkan");
}
