#include "platform/audio/AudioClip.h"

#include <stdexcept>

namespace lp {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("an audio clip is mono or stereo");
    // A dangling half frame would make the two channels swap at the end of a loop.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

AudioClip AudioClip::from_int16(std::string name, int channels, std::span<const std::int16_t> samples) {
    std::vector<float> f(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return AudioClip(std::move(name), channels, std::move(f));
}

} // namespace lp
