#pragma once
// A named set of clips (hit or defeat sounds of one kind of opponent).
#include "platform/audio/AudioClipAsset.h"

#include <string>
#include <vector>

struct NamaSuara {
    std::string SuaraNama;
    std::vector<lp::AudioClipAsset> Nama;

    // One clip of the set at random; none for an empty set.
    lp::AudioClipAsset v_Random() const;
    // The same when IDnya names this set, else none.
    lp::AudioClipAsset v_Random(const std::string& IDnya) const;
};
