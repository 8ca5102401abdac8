/*
 * Ties the mixer and the clip registry to the engine's life and frames. Without an output device
 * before_frame moves the voices on; with one, the mixer's audio callback does. Clip assets resolve
 * through the registry, or straight from a single file when no audio system is running.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClipAsset.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace lp {

LP_SUBSYSTEM(AudioSystem);

void AudioSystem::on_engine_start(Engine& engine) {
    if (!engine.headless()) mixer_.open_device();
    mixer_.set_music_volume(static_cast<float>(engine.settings().get_number("audio.music_volume_default", 1)));
}

void AudioSystem::before_frame(const Time& time) {
    // Unscaled: the voices keep their pace through the pause menu (see the header).
    if (!mixer_.has_device()) mixer_.advance(time.unscaled_delta);
}

AudioClips& AudioSystem::clips() {
    if (!clips_.loaded()) {
        // The registry counts as loaded even after failures, so these lines are logged once per
        // system.
        LoadErrors errors;
        clips_.load_all(errors);
        for (const auto& line : errors.lines())
            log::error("{}", line);
    }
    return clips_;
}

AudioSystem* AudioSystem::current() {
    return Engine::exists() ? Engine::current().subsystem<AudioSystem>() : nullptr;
}

std::shared_ptr<const AudioClip> AssetTraits<AudioClip>::load(const std::string& name, LoadErrors& errors) {
    if (AudioSystem* audio = AudioSystem::current()) {
        // Asking contains first makes a missing name a load error instead of a warning from find.
        if (audio->clips().contains(name)) return audio->clips().find(name);
        errors.add("audio/" + name, "", "no clip named '" + name + "' in assets/audio (.json or .wav)");
        return nullptr;
    }
    // No engine (a validator, a tool): read just that one file.
    AudioClips one;
    for (const char* ext : {".json", ".wav"}) {
        const std::string asset = "audio/" + name + ext;
        const auto names = files::list_assets("audio", ext);
        // Skipping unlisted files lets .wav be tried after .json, while a listed file that fails
        // to load ends the search.
        if (std::find(names.begin(), names.end(), asset) == names.end()) continue;
        if (!one.load_file(files::asset_path(asset), errors)) return nullptr;
        return one.find(name);
    }
    errors.add("audio/" + name, "", "no clip named '" + name + "' in assets/audio (.json or .wav)");
    return nullptr;
}

} // namespace lp
