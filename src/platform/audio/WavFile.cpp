/*
 * Decodes WAV bytes held in memory through SDL: load, build a conversion to float at the clip
 * rate, convert in place, then copy the result into an AudioClip. Each failing step fills `error`
 * and returns nullopt.
 */
#include "platform/audio/WavFile.h"

#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_rwops.h>

#include <cstring>

namespace lp::wav {

std::optional<AudioClip> decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_AudioSpec wav_format{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close `rw` even when loading fails, so no path here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &wav_format, &buf, &len)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return std::nullopt;
    }
    const int channels = wav_format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), AudioClip::sample_rate) < 0) {
        error = std::string("unsupported WAV format: ") + SDL_GetError();
        SDL_FreeWAV(buf);
        return std::nullopt;
    }
    // The conversion runs inside this buffer, which must hold its largest stage: 16-bit samples
    // double in size as floats, for example.
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("WAV conversion failed: ") + SDL_GetError();
        return std::nullopt;
    }
    // len_cvt is the converted size in bytes; without a conversion the loaded length stands.
    const int out_len = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<std::size_t>(out_len) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return AudioClip(std::move(name), channels, std::move(samples));
}

} // namespace lp::wav
