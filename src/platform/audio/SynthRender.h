#pragma once
// Turns a synthesised sound description into samples. Deterministic: the same patch
// (and seed) always gives the same samples, so a sound never changes between runs.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthPatch.h"

#include <string>

namespace lp::synth {

// Mono, 44100 Hz, exactly round(patch.duration * 44100) frames.
AudioClip render(std::string name, const Patch& patch);

} // namespace lp::synth
