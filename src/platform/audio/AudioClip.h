#pragma once
// A sound the mixer can play: interleaved float samples at the engine's one rate
// (44100 Hz), mono or stereo. Synthesised sounds and WAV files both end up here, so
// the length a stall's timer waits for is the exact length the player hears.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lp {

class AudioClip {
public:
    static constexpr int sample_rate = 44100;

    // `samples` is interleaved; its size must be a multiple of `channels` (1 or 2).
    AudioClip(std::string name, int channels, std::vector<float> samples);
    static AudioClip from_int16(std::string name, int channels, std::span<const std::int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    std::size_t frame_count() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds: frames / 44100, exact for any whole number of frames.
    double length() const { return static_cast<double>(frame_count()) / sample_rate; }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    std::vector<float> samples_;
};

} // namespace lp
