#pragma once
// Plays an animation definition for one animated entity: the current state, a
// cross-fade into the next, parameters, state behaviours, and each update's events
// and part poses. It knows nothing of entities; the entity layer applies the poses
// and dispatches the events.
#include "platform/anim/AnimDefinition.h"
#include "platform/anim/AnimFrame.h"
#include "platform/anim/AnimStateBehaviour.h"
#include "platform/anim/ClipCursor.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class Animator;

class AnimPlayer {
public:
    AnimPlayer() = default;
    explicit AnimPlayer(std::shared_ptr<const AnimDefinition> definition) { set_definition(std::move(definition)); }
    AnimPlayer(const AnimPlayer&) = delete;
    AnimPlayer& operator=(const AnimPlayer&) = delete;

    // Swaps the whole state machine; its default state plays from the start.
    // Parameters that the new definition has too (same name and type) keep their
    // values. Called from inside update (an event handler, a state behaviour), the
    // swap waits until that update is over.
    void set_definition(std::shared_ptr<const AnimDefinition> definition);
    const std::shared_ptr<const AnimDefinition>& definition() const { return definition_; }

    // Switches at once. A state that already plays goes on (and a cross-fade into it
    // completes at once). Unknown state: false and a warning.
    bool play(std::string_view state);
    // Fades into the state over a fraction of the current clip's length, or over
    // seconds. Fading to the state already playing, or to the one already being faded
    // to, does nothing. A new fade during a fade starts from the state being faded
    // to. Nothing playing, or a duration of 0: plays at once.
    bool cross_fade(std::string_view state, float normalised_duration);
    bool cross_fade_fixed(std::string_view state, float seconds);

    // The state playing; during a cross-fade the one being left, until the fade is done.
    std::string_view current_state() const;
    // The state being faded to; empty when no fade runs.
    std::string_view next_state() const;
    bool fading() const { return fading_; }
    std::string_view current_clip() const;
    // Seconds; 0 when nothing plays. After a completed cross-fade, the new state's clip.
    float current_clip_length() const;
    // Passes completed plus the fraction of this one, for the current state.
    float normalised_time() const;

    void set_float(std::string_view name, float value);
    void set_bool(std::string_view name, bool value);
    float get_float(std::string_view name) const;  // 0 for an unknown name
    bool get_bool(std::string_view name) const;    // false for an unknown name

    // UI animations keep running while the game is paused.
    void set_unscaled(bool on) { unscaled_ = on; }
    bool unscaled() const { return unscaled_; }

    // The pose a part has when no playing clip moves a channel of it. Without one, a
    // channel that only one of two fading clips animates follows that clip alone.
    void set_rest_pose(std::string_view path, const Vec3& position, const Quat& rotation, const Vec3& scale);

    // Called for each event of an update, after the poses are sampled.
    void set_event_handler(std::function<void(const AnimFrame::EventHit&)> handler) {
        event_handler_ = std::move(handler);
    }

    // One animation step. Picks the scaled or unscaled clock; a clock standing still
    // (time scale 0) moves nothing, fires nothing and calls no state behaviour, but the
    // poses still show the states as they are.
    const AnimFrame& update(float scaled_dt, float unscaled_dt);
    const AnimFrame& frame() const { return frame_; }

    // The Animator behaviour this player works for, so state behaviours can reach the
    // animated entity; nullptr for a bare player.
    Animator* owner() const { return owner_; }
    void set_owner(Animator* animator) { owner_ = animator; }

private:
    struct Playing {
        int state = -1;
        ClipCursor cursor;
        bool entered = false;
    };
    struct Binding {
        std::string path;
        std::uint8_t channels = 0;   // what any clip animates
        std::uint8_t rest = 0;       // what the rest pose gives
        Vec3 rest_position{0.0f};
        Quat rest_rotation{1, 0, 0, 0};
        Vec3 rest_scale{1.0f};
    };
    struct RestPose {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    struct Sample {
        std::uint8_t channels = 0;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };

    void apply_definition(std::shared_ptr<const AnimDefinition> definition);
    int state_index(std::string_view name, const char* what) const;
    void start(Playing& p, int state);
    void leave(Playing& p);
    void finish_fade();
    void run_enters();
    void advance(Playing& p, float dt, float weight);
    void call_updates(const Playing& p, float dt);
    Sample sample(const Playing& p, std::size_t binding) const;
    void sample_poses();
    const AnimDefinition::Clip* clip_of(const Playing& p) const;
    void warn_once(std::string_view name, const char* what) const;

    std::shared_ptr<const AnimDefinition> definition_;
    std::shared_ptr<const AnimDefinition> pending_definition_;
    bool has_pending_definition_ = false;
    std::vector<std::vector<std::unique_ptr<AnimStateBehaviour>>> behaviours_;  // by state
    std::vector<float> floats_;  // by parameter, bools as 0/1
    std::vector<Binding> bindings_;
    std::map<std::string, RestPose, std::less<>> rest_poses_;  // kept across definition swaps
    std::vector<std::vector<int>> clip_tracks_;  // [clip][binding] -> track or -1

    Playing current_;
    Playing next_;
    bool fading_ = false;
    float fade_elapsed_ = 0;
    float fade_duration_ = 0;
    std::vector<int> pending_exits_;

    bool unscaled_ = false;
    bool updating_ = false;
    Animator* owner_ = nullptr;
    std::function<void(const AnimFrame::EventHit&)> event_handler_;
    AnimFrame frame_;
    std::vector<const AnimDefinition::Event*> passed_;
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace lp
