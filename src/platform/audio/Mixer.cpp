/*
 * Keeps a list of sounding voices and mixes them into stereo output. Time moves in one of two
 * ways: SDL's audio thread calls render through audio_callback, or advance is called when no
 * device is open. Both apply the same rules for wrapping loops and dropping finished one-shots.
 * The voice list, the voices' settings and the music volume are shared between threads and guarded
 * by mutex_.
 */
#include "platform/audio/Mixer.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace lp {
namespace {

// Rounding in seconds-to-frames must not keep a finished one-shot alive for a frame.
constexpr double end_slack = 1e-6;

// Pitch 0 freezes a voice in place: it never reaches its end and stays in the list until it is
// stopped or its pitch is raised.
float clamp_pitch(float p) {
    return std::clamp(p, 0.0f, 16.0f);
}

} // namespace

Mixer::~Mixer() {
    close_device();
}

bool Mixer::open_device() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("audio: no audio system ({}); sounds stay silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = channels;
    // Frames per callback: 1024 / 44100 is about 23 ms, roughly the delay before a change is
    // heard.
    want.samples = 1024;
    want.callback = &Mixer::audio_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants behind our back.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        log::warn("audio: cannot open an output device ({}); sounds stay silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device_, 0);
    log::info("audio: output on \"{}\"", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return true;
}

// Must not be called with mutex_ held: closing waits for the callback, which may itself be waiting
// for that lock in render.
void Mixer::close_device() {
    if (!device_) return;
    // Returns only once the audio thread has left the callback for good.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// len counts bytes, and a stereo float frame takes 8 of them, so 8192 bytes are 1024 frames.
void Mixer::audio_callback(void* self, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(self);
    mixer->render(reinterpret_cast<float*>(stream),
                  static_cast<std::size_t>(len) / (sizeof(float) * static_cast<std::size_t>(channels)));
}

VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) {
    if (!clip) return 0;
    settings.pitch = clamp_pitch(settings.pitch);
    std::lock_guard lock(mutex_);
    // With no voices left there is nothing out of order, so the binary search can be used again.
    if (voices_.empty()) ids_ascend_ = true;
    VoiceId id = next_id_++;
    // The counter wrapped. 0 is skipped because it means "no voice", and new ids from 1 up now
    // follow larger ones in the list, which breaks the sort order.
    if (next_id_ == 0) {
        next_id_ = 1;
        ids_ascend_ = false;
    }
    if (clip->frame_count() == 0) return id; // over as soon as it starts, even as a loop
    voices_.push_back(Voice{id, std::move(clip), settings, 0});
    return id;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const Mixer*>(this)->find(id));
}

// The caller must hold mutex_ and keep it while using the pointer, since adding or removing a
// voice can move the others in memory.
const Mixer::Voice* Mixer::find(VoiceId id) const {
    // Voices are kept in the order they started, so their ids ascend: a busy fight
    // with a thousand one-shots asks "still playing?" often. Only after the ids wrap
    // around (and until the list empties) is the search linear.
    if (ids_ascend_) {
        auto it = std::lower_bound(voices_.begin(), voices_.end(), id,
                                   [](const Voice& v, VoiceId key) { return v.id < key; });
        return it != voices_.end() && it->id == id ? &*it : nullptr;
    }
    for (const auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    // Erasing keeps the order of the remaining voices, which the binary search in find relies on.
    // An unknown id removes nothing.
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::stop_all() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

std::size_t Mixer::voice_count() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

double Mixer::position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->position / AudioClip::sample_rate : -1.0;
}

void Mixer::set_volume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->settings.volume = std::max(0.0f, volume);
}

void Mixer::set_pitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->settings.pitch = clamp_pitch(pitch);
}

void Mixer::set_mute(VoiceId id, bool mute) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->settings.mute = mute;
}

void Mixer::set_loop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->settings.loop = loop;
}

void Mixer::set_music_volume(float volume) {
    std::lock_guard lock(mutex_);
    music_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::music_volume() const {
    std::lock_guard lock(mutex_);
    return music_volume_;
}

// A loop keeps its overshoot: with 44100 frames, a voice at 44000 moved by 735 lands on 44735 and
// wraps to 635. fmod also covers a step longer than the whole clip.
bool Mixer::step(Voice& v, double frames) {
    const auto length = static_cast<double>(v.clip->frame_count());
    v.position += frames;
    if (v.position < length - end_slack) return true;
    if (!v.settings.loop || length == 0) return false;
    v.position = std::fmod(v.position, length);
    // A remainder just short of the end is really the start of the next round, blurred by
    // rounding.
    if (v.position > length - end_slack) v.position = 0;
    return true;
}

void Mixer::advance(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(mutex_);
    // The audio thread already moves the voices while a device is open; moving them here too would
    // run them at double pace.
    if (device_) return;
    const double frames = seconds * AudioClip::sample_rate;
    std::erase_if(voices_, [frames](Voice& v) { return !step(v, frames * v.settings.pitch); });
}

void Mixer::render(float* out, std::size_t frames) {
    // Voices are added on top of each other, so the buffer has to start at zero; with no voices it
    // stays silent.
    std::fill(out, out + frames * channels, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        const float* s = v.clip->samples().data();
        const std::size_t n = v.clip->frame_count();
        const bool stereo = v.clip->channels() == 2;
        const bool loop = v.settings.loop;
        const float gain =
            v.settings.mute ? 0.0f : v.settings.volume * (v.settings.music ? music_volume_ : 1.0f);
        const double rate = v.settings.pitch;
        const auto length = static_cast<double>(n);
        double pos = v.position;
        std::size_t f = 0;
        for (; f < frames; ++f) {
            // Linear interpolation between the two clip frames around the play position;
            // past the end of a one-shot there is silence to fade into.
            const auto i0 = static_cast<std::size_t>(pos);
            const auto frac = static_cast<float>(pos - static_cast<double>(i0));
            // The value n marks the silence after a one-shot. With n = 4 and pos = 3.25, i0 is 3
            // and frac 0.25; a loop blends towards frame 0, a one-shot towards zero.
            const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : n);
            if (stereo) {
                const float l1 = i1 < n ? s[2 * i1] : 0.0f, r1 = i1 < n ? s[2 * i1 + 1] : 0.0f;
                out[2 * f] += (s[2 * i0] + (l1 - s[2 * i0]) * frac) * gain;
                out[2 * f + 1] += (s[2 * i0 + 1] + (r1 - s[2 * i0 + 1]) * frac) * gain;
            } else {
                const float b = i1 < n ? s[i1] : 0.0f;
                const float m = (s[i0] + (b - s[i0]) * frac) * gain;
                out[2 * f] += m;
                out[2 * f + 1] += m;
            }
            pos += rate;
            if (pos >= length - end_slack) {
                if (!loop) break;
                pos = std::fmod(pos, length);
                if (pos > length - end_slack) pos = 0;
            }
        }
        v.position = pos;
        // The break skips ++f, so f stays below frames even when the voice ends on the last frame
        // of the block.
        if (f < frames) v.clip = nullptr; // a one-shot that ended: removed below
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
    // Clamped only after all voices are summed: two at 0.8 add up to 1.6 and come out as 1.
    for (std::size_t i = 0; i < frames * channels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace lp
