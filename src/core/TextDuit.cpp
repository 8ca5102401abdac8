/*
 * Rewrites the label text from the stored money value at each physics step; an unset Teks is
 * skipped.
 */
#include "core/TextDuit.h"

#include "core/StoredKeys.h"
#include "platform/store/Progress.h"
#include "platform/util/NumberFormat.h"

void TextDuit::on_fixed_update() {
    if (Teks) Teks->text = "Rp. " + lp::fmt_num::int_text(lp::progress().get_int(keys::duit));
}

LP_BEHAVIOUR(TextDuit, lp::Behaviour) { c.field<&TextDuit::Teks>("Teks"); }
