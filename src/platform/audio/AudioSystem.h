#pragma once
// The engine's sound: owns the mixer and the registry of every clip. With a window it
// opens the output device; headless there is no device and the system moves every
// voice on by the frame's unscaled time itself, so "is it still playing" and clip ends
// are exact in tests and scripts too.
//
// Decided once: sound does not pause at time scale 0. The pause menu's music and
// clicks go on; a voice only ends by running out, being stopped, or its source going.
#include "platform/audio/AudioClips.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"

namespace lp {

class AudioSystem : public Subsystem {
public:
    void on_engine_start(Engine& engine) override;
    void before_frame(const Time& time) override;

    Mixer& mixer() { return mixer_; }
    // Loads assets/audio on first use, so engines that never play a sound never pay for it.
    AudioClips& clips();

    // The running engine's audio system; nullptr when there is no engine or it has none.
    static AudioSystem* current();

private:
    AudioClips clips_;
    Mixer mixer_;
};

} // namespace lp
