/*
 * Copies the stored money into a label on each update; a label already set is kept, and without
 * one nothing happens.
 */
#include "core/BarUang.h"

#include "core/StoredKeys.h"
#include "platform/store/Progress.h"
#include "platform/util/NumberFormat.h"

void BarUang::on_start() {
    if (!teks) teks = get_in_children<lp::Label>(true);
}

void BarUang::on_update() {
    if (teks) teks->text = "Rp. " + lp::fmt_num::int_text(lp::progress().get_int(keys::duit));
}

LP_BEHAVIOUR(BarUang, lp::Behaviour) { c.field<&BarUang::teks>("teks"); }
