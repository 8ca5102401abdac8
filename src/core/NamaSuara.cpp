/*
 * Picks a random clip from a named set, testing for an empty set first because there would be no
 * index to pick.
 */
#include "core/NamaSuara.h"

#include "platform/core/Reflect.h"
#include "platform/util/Random.h"

lp::AudioClipAsset NamaSuara::v_Random() const {
    if (Nama.empty()) return {};
    return Nama[lp::Random::game().pick_index(Nama.size())];
}

lp::AudioClipAsset NamaSuara::v_Random(const std::string& IDnya) const {
    if (IDnya != SuaraNama) return {};
    return v_Random();
}

LP_RECORD(NamaSuara) {
    c.field<&NamaSuara::SuaraNama>("SuaraNama");
    c.field<&NamaSuara::Nama>("Nama");
}
