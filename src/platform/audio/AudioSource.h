#pragma once
// A place sounds come from: the music player, the sound bank, a kart's engine. It has
// one clip of its own that `play` starts and `stop` ends (looping when `loop` is set),
// and any number of one-shots on top that overlap freely: two coins picked up in one
// frame are both heard.
//
// Volume, pitch and mute apply to the source's own clip and to its one-shots still
// playing. Disabling or destroying the source stops its own clip; one-shots already
// under way finish, so the bank of a scene that is being unloaded (or an enemy that
// is destroyed right after its death cry) does not cut the last sound short. A source
// on a persistent entity (the music) goes on playing across scene loads.
#include "platform/audio/AudioClipAsset.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace lp {

class AudioSource : public Behaviour {
public:
    AudioClipAsset clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool play_on_start = false;
    bool music = false;  // follows the music volume slider

    void play();  // (re)starts the own clip from its beginning
    void stop();
    void play_one_shot(AudioClipAsset one_shot);
    void play_one_shot_scaled(AudioClipAsset one_shot, float volume_scale);
    // The clip only; whatever plays goes on until play() is called again.
    void set_clip(AudioClipAsset c) { clip = std::move(c); }
    void set_volume(float v);
    void set_pitch(float p);
    void set_mute(bool m);
    void set_loop(bool l);

    // The own clip (not the one-shots) is sounding.
    bool is_playing() const;
    // Seconds of the own clip, exact; 0 without a clip.
    float clip_length() const { return clip ? static_cast<float>(clip->length()) : 0.0f; }
    // One-shots of this source still sounding.
    std::size_t one_shots_playing() const;

    void on_start() override;
    void on_disable() override;

private:
    VoiceSettings settings(float volume_scale) const;
    void prune_one_shots() const;

    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId id;
        float volume_scale;
    };
    mutable std::vector<OneShot> one_shots_;
};

} // namespace lp
