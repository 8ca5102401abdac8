#pragma once
// Ambience: plays a random clip of its list, waits the clip's length plus 3 seconds,
// and again, for as long as it is enabled.
#include "platform/audio/AudioSource.h"

class SuaraAcak : public lp::Behaviour {
public:
    std::vector<lp::AudioClipAsset> Clip;
    lp::Ref<lp::AudioSource> source;
    lp::AudioClipAsset SaveClip;

    void on_create() override;
    void on_start() override;

private:
    lp::Sequence repeat();
};
