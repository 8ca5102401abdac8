#pragma once
// The sound bank: every short effect of the game plays through it, by its index in
// the bank or as a clip handed over, as overlapping one-shots on one source.
#include "platform/audio/AudioSource.h"

class KumpulanSuara : public lp::Behaviour {
public:
    static inline lp::Ref<KumpulanSuara> instance;

    lp::Ref<lp::AudioSource> source;
    std::vector<lp::AudioClipAsset> clips;

    void on_create() override;
    void PanggilSuara(std::int32_t id);
    void PanggilSuaraClip(lp::AudioClipAsset clip);
    void PlaySuara(lp::AudioClipAsset clip) { PanggilSuaraClip(std::move(clip)); }
};
