#pragma once
// Hit and defeat cries, called from animation or scene events.
#include "platform/audio/AudioSource.h"

class RandomSuara : public lp::Behaviour {
public:
    std::vector<lp::AudioClipAsset> Suara_Hit;
    lp::AudioClipAsset Suara_Mati;
    lp::Ref<lp::AudioSource> source;

    void SuaraHit();
    void SuaraMati();
};
