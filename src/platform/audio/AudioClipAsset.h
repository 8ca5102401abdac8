#pragma once
// Clips as scene-file assets: a source's "clip": "coin" names assets/audio/coin.json
// (or coin.wav). The clip comes from the running engine's clip registry, so every
// source that names "coin" shares one set of samples.
#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"

namespace lp {

template <> struct AssetTraits<AudioClip> {
    static const char* kind() { return "audio clip"; }
    static std::shared_ptr<const AudioClip> load(const std::string& name, LoadErrors& errors);
};

using AudioClipAsset = Asset<AudioClip>;

} // namespace lp
