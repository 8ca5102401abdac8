/*
 * Plays one random clip per call as a one-shot; a missing source or an empty list makes the call
 * do nothing.
 */
#include "core/v_Suara_Random.h"

#include "platform/util/Random.h"

void v_Suara_Random::v_LangkahKaki() {
    if (!Source || SuaraClip.empty()) return;
    Source->play_one_shot(SuaraClip[lp::Random::game().pick_index(SuaraClip.size())]);
}

LP_BEHAVIOUR(v_Suara_Random, lp::Behaviour) {
    c.field<&v_Suara_Random::Source>("Source");
    c.field<&v_Suara_Random::SuaraClip>("SuaraClip");
    c.op<&v_Suara_Random::v_LangkahKaki>("v_LangkahKaki");
}
