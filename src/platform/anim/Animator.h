#pragma once
// Plays an animation state machine on its entity: the clips' keyframes move the
// entity's child parts (found by path; each part's transform when the animator first
// meets it is its rest pose), and the clips' events call operations on the
// behaviours of this entity. The animation system steps every enabled animator once
// a frame, after the timed sequences, on scaled time: at time scale 0 it stands still
// unless `unscaled` is on (UI panels that animate while the game is paused).
//
// Scene fields: "definition" (a file of data/anim, by name), "unscaled".
#include "platform/anim/AnimDefinition.h"
#include "platform/anim/AnimParts.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/core/Behaviour.h"

#include <set>
#include <string>
#include <string_view>

namespace lp {

struct Time;
class AnimationSystem;

class Animator : public Behaviour {
public:
    Asset<AnimDefinition> definition;
    bool unscaled = false;

    // Switches at once; a state already playing goes on.
    void play(const std::string& state);
    // Fades over a fraction of the current clip's length, or over seconds. Fading to
    // the state already playing (or already being faded to) does nothing, so callers
    // may ask every frame.
    void cross_fade(const std::string& state, float normalised_duration);
    void cross_fade_fixed(const std::string& state, float seconds);

    void set_float(const std::string& name, float value);
    void set_bool(const std::string& name, bool value);
    float get_float(std::string_view name) { return player().get_float(name); }
    bool get_bool(std::string_view name) { return player().get_bool(name); }

    // Swaps the whole machine; its default state plays from the start and parameters
    // both machines have keep their values.
    void set_definition(Asset<AnimDefinition> next);

    // The state playing (during a cross-fade, the one being left); its clip's length
    // in seconds, 0 when nothing plays. After a completed cross-fade: the new state's.
    std::string_view current_state() { return player().current_state(); }
    float current_clip_length() { return player().current_clip_length(); }
    std::string_view current_clip() { return player().current_clip(); }

    // The player behind it, for what the calls above do not cover.
    AnimPlayer& player();

    // One animation step (the animation system calls it).
    void step(const Time& time);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    void ensure_player();
    void rest_parts(const AnimDefinition& def);

    AnimPlayer player_;
    bool player_made_ = false;
    const AnimDefinition* applied_ = nullptr;
    const AnimDefinition* posed_definition_ = nullptr;
    AnimParts parts_;
    std::set<std::string, std::less<>> rested_;
    AnimationSystem* system_ = nullptr;
};

} // namespace lp
