/*
 * Turns the files under assets/audio into a map of shared clips keyed by name. load_all gives each
 * file to a job that fills a private registry through load_file, then merges clips and errors on
 * the calling thread, so the map needs no lock. load_file either decodes a recording or parses and
 * renders a synth description, and both routes end in add.
 */
#include "platform/audio/AudioClips.h"

#include "platform/audio/SynthRender.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>

namespace lp {

void AudioClips::load_all(LoadErrors& errors) {
    if (loaded_) return;
    // Set before the work starts, so files that failed are not tried again by a later call.
    loaded_ = true;
    // The two music loops take most of the start-up time; every file renders on its
    // own thread and the results are merged in name order, so errors read the same.
    struct Loaded {
        AudioClips clips;
        LoadErrors errors;
    };
    // Each job holds its own copy of the path, because the loop's name may be gone before the
    // thread runs.
    std::vector<std::future<Loaded>> jobs;
    for (const char* ext : {".json", ".wav"})
        for (const auto& name : files::list_assets("audio", ext))
            jobs.push_back(std::async(std::launch::async, [path = files::asset_path(name)] {
                Loaded l;
                l.clips.load_file(path, l.errors);
                return l;
            }));
    // Results are taken in launch order, whichever thread finishes first: JSON files, then WAV
    // files, so a recording replaces a synth clip of the same name.
    for (auto& job : jobs) {
        Loaded l = job.get();
        errors.append(l.errors);
        for (auto& [name, clip] : l.clips.clips_)
            add(std::move(clip));
    }
    log::debug("audio: {} clips loaded", clips_.size());
}

bool AudioClips::load_file(const std::string& path, LoadErrors& errors) {
    const std::filesystem::path p(path);
    const std::string name = p.stem().string();
    auto bytes = files::read_bytes(path);
    if (!bytes) {
        errors.add(path, "", "cannot read the file");
        return false;
    }
    if (p.extension() == ".wav") {
        std::string error;
        auto clip = wav::decode(name, *bytes, error);
        if (!clip) {
            errors.add(path, "", error);
            return false;
        }
        add(std::make_shared<const AudioClip>(std::move(*clip)));
        return true;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(bytes->begin(), bytes->end());
    } catch (const nlohmann::json::parse_error& e) {
        errors.add(path, "", std::string("not valid JSON: ") + e.what());
        return false;
    }
    auto patch = synth::parse(doc, path, errors);
    if (!patch) return false;
    add(std::make_shared<const AudioClip>(synth::render(name, *patch)));
    return true;
}

// The clip must not be null, since its own name becomes the key.
void AudioClips::add(std::shared_ptr<const AudioClip> clip) {
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClips::find(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    log::warn("audio: no clip named \"{}\"", name);
    return nullptr;
}

} // namespace lp
