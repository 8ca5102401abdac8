#pragma once
// Plays clips as voices: one-shots that overlap freely (two hits in one frame are both
// heard), and looping voices (music, the kart's engine) that run until stopped. Each
// voice has its own volume, pitch (by resampling, so a faster engine sounds higher and
// its clip runs shorter) and mute. Music voices also follow the music volume slider.
//
// Without a device (headless runs, tests) nothing is heard but `advance` moves every
// voice exactly as the device would, so "is it still playing" and clip ends hold.
// With a device, SDL's audio thread pulls samples through `render`; every call here is
// safe from the main thread while it does.
#include "platform/audio/AudioClip.h"

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace lp {

using VoiceId = std::uint32_t; // 0 is never a voice

struct VoiceSettings {
    float volume = 1;
    float pitch = 1; // 2 = an octave up, twice as fast
    bool loop = false;
    bool mute = false;  // a muted voice keeps its place, it is only silent
    bool music = false; // scaled by the music volume
};

class Mixer {
public:
    static constexpr int channels = 2;

    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default output device; false (logged) leaves the mixer headless.
    bool open_device();
    void close_device();
    bool has_device() const { return device_ != 0; }

    // 0 when there is no clip.
    VoiceId play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings = {});
    void stop(VoiceId id);
    void stop_all();
    bool playing(VoiceId id) const;
    std::size_t voice_count() const;
    // Seconds into the voice's clip; negative when the voice has ended.
    double position(VoiceId id) const;

    void set_volume(VoiceId id, float volume);
    void set_pitch(VoiceId id, float pitch);
    void set_mute(VoiceId id, bool mute);
    void set_loop(VoiceId id, bool loop);

    void set_music_volume(float volume);
    float music_volume() const;

    // Headless only (ignored while a device plays): moves every voice on by `seconds`.
    void advance(double seconds);
    // Mixes `frames` stereo frames into `out` (overwritten) and moves the voices on.
    void render(float* out, std::size_t frames);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0; // in clip frames
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // Moves a voice by `frames` clip frames; false when a one-shot has ended.
    static bool step(Voice& v, double frames);
    static void audio_callback(void* self, Uint8* stream, int len);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId next_id_ = 1;
    bool ids_ascend_ = true; // voices_ sorted by id (false from a wrap-around until it empties)
    float music_volume_ = 1;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace lp
