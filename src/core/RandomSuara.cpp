/*
 * Plays a randomly picked hit cry or the single defeat cry as a one-shot; without a source, or
 * with no clip set, nothing plays.
 */
#include "core/RandomSuara.h"

#include "platform/util/Random.h"

void RandomSuara::SuaraHit() {
    if (!source || Suara_Hit.empty()) return;
    source->play_one_shot(Suara_Hit[lp::Random::game().pick_index(Suara_Hit.size())]);
}

void RandomSuara::SuaraMati() {
    if (source && Suara_Mati) source->play_one_shot(Suara_Mati);
}

LP_BEHAVIOUR(RandomSuara, lp::Behaviour) {
    c.field<&RandomSuara::Suara_Hit>("Suara_Hit");
    c.field<&RandomSuara::Suara_Mati>("Suara_Mati");
    c.field<&RandomSuara::source>("source");
    c.op<&RandomSuara::SuaraHit>("SuaraHit");
    c.op<&RandomSuara::SuaraMati>("SuaraMati");
}
