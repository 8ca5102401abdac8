#pragma once
// Every sound of the game, loaded once from assets/audio/ (synth descriptions *.json
// and recordings *.wav) and found by asset name without extension ("coin"). Clips are
// shared: a voice still playing keeps its clip alive.
#include "platform/audio/AudioClip.h"
#include "platform/core/LoadErrors.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lp {

class AudioClips {
public:
    // Loads assets/audio (below the asset root) unless already loaded; problems go to
    // `errors`, the good clips are kept.
    void load_all(LoadErrors& errors);
    // One file by full path; the clip is named after the file without folder and extension.
    bool load_file(const std::string& path, LoadErrors& errors);
    // Adds or replaces a clip made in code.
    void add(std::shared_ptr<const AudioClip> clip);

    // nullptr (and a warning in the log) when no clip has that name.
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    bool contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::size_t size() const { return clips_.size(); }
    bool loaded() const { return loaded_; }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    bool loaded_ = false;
};

} // namespace lp
