#pragma once
// Footsteps: a random clip of the list, called from the walk cycle's animation events.
#include "platform/audio/AudioSource.h"

class v_Suara_Random : public lp::Behaviour {
public:
    lp::Ref<lp::AudioSource> Source;
    std::vector<lp::AudioClipAsset> SuaraClip;

    void v_LangkahKaki();
};
