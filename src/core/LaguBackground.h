#pragma once
// The music player: one for the whole run. Its entity survives scene loads; a copy
// in a later scene removes itself, so the track is never restarted by a scene change.
// The volume is kept in the store under "SuaraBG" (0.5 on the first launch).
#include "platform/audio/AudioSource.h"

class LaguBackground : public lp::Behaviour {
public:
    static inline lp::Ref<LaguBackground> instance;

    std::vector<lp::AudioClipAsset> KumpulanLagu;
    lp::Ref<lp::AudioSource> BGSource;

    void on_create() override;
    void on_start() override;
    void v_SetSuaraBG(float val);
    void v_GantiLagu(std::int32_t id);

private:
    bool duplicate_ = false;
};
