/*
 * Advances up to two playing states, the current one and the one being faded to, and turns them
 * into a frame of events and part poses. Calls such as play() rearrange these two slots and queue
 * exits; update() then runs exits and enters, moves the cursors, updates the state behaviours,
 * samples the poses and calls the event handler, in that order. A new definition rebuilds the
 * behaviours, the parameter values and the table that maps each clip and part to a track, and it
 * has to wait while update() is running state behaviours.
 */
#include "platform/anim/AnimPlayer.h"

#include "platform/core/LoadErrors.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace lp {
namespace {

using Pose = AnimFrame::Pose;

// q and -q are the same rotation, so b is negated when the dot product is negative and the blend
// takes the shorter arc. From 10 to 350 degrees about one axis the half angles are 5 and 175, the
// dot product is cos 170, below 0, and the part turns 20 degrees instead of 340.
Quat shortest_slerp(const Quat& a, Quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

} // namespace

void AnimPlayer::set_definition(std::shared_ptr<const AnimDefinition> definition) {
    // The behaviours being run live in behaviours_, and a swap would destroy them in the middle of
    // their own call, so the definition is parked. The flag is separate from the pointer because
    // null is a valid definition to swap to. A second request in the same update replaces the
    // first.
    if (updating_) {
        pending_definition_ = std::move(definition);
        has_pending_definition_ = true;
        return;
    }
    apply_definition(std::move(definition));
}

void AnimPlayer::apply_definition(std::shared_ptr<const AnimDefinition> definition) {
    // The old machine's states are left properly before its behaviours go.
    if (fading_) leave(next_);
    // leave() only queues, so the exits are run right below, while definition_ and behaviours_ are
    // still the old ones. A state whose enter never ran is not queued and gets no exit.
    leave(current_);
    std::vector<int> exits;
    exits.swap(pending_exits_);
    for (int s : exits) {
        if (s >= 0 && static_cast<std::size_t>(s) < behaviours_.size())
            for (auto& b : behaviours_[s]) b->exit(*this);
    }
    // Drops exits queued by the exit calls themselves: their indices belong to the old definition
    // and would pick other behaviours in the new one.
    pending_exits_.clear();
    fading_ = false;
    current_ = Playing{};
    next_ = Playing{};

    std::vector<float> old_values = std::move(floats_);
    std::shared_ptr<const AnimDefinition> old = std::move(definition_);
    definition_ = std::move(definition);
    behaviours_.clear();
    floats_.clear();
    bindings_.clear();
    clip_tracks_.clear();
    frame_.poses.clear();  // events already reported stay in this update's frame
    if (!definition_) return;
    const AnimDefinition& def = *definition_;

    for (const auto& p : def.parameters()) {
        float value = p.type == AnimDefinition::Parameter::Type::bool_value ? (p.default_bool ? 1.0f : 0.0f)
                                                                              : p.default_float;
        if (old) {
            const auto& olds = old->parameters();
            for (std::size_t i = 0; i < olds.size() && i < old_values.size(); ++i) {
                // Matching is by name and type, not position: a float at index 2 of the old
                // definition can carry its value to index 0 here.
                if (olds[i].name == p.name && olds[i].type == p.type) value = old_values[i];
            }
        }
        floats_.push_back(value);
    }

    behaviours_.resize(def.states().size());
    for (std::size_t s = 0; s < def.states().size(); ++s) {
        for (const auto& placed : def.states()[s].behaviours) {
            const auto* factory = AnimStateBehaviour::find_type(placed.type);
            if (!factory) continue;
            LoadErrors ignored;  // reported when the definition loaded
            if (auto b = (*factory)(placed.params, ignored, def.name(), "")) behaviours_[s].push_back(std::move(b));
        }
    }

    // Every part any clip moves gets one binding, so a clip that leaves a part alone
    // can put it back to its rest pose.
    clip_tracks_.resize(def.clips().size());
    for (std::size_t c = 0; c < def.clips().size(); ++c) {
        const auto& clip = def.clips()[c];
        for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
            const auto& track = clip.tracks[t];
            auto it = std::find_if(bindings_.begin(), bindings_.end(),
                                   [&](const Binding& b) { return b.path == track.path; });
            if (it == bindings_.end()) {
                Binding b;
                b.path = track.path;
                // Rest poses may have been set before this definition arrived, so they are looked
                // up by path here; set_rest_pose() updates the bindings that already exist.
                if (auto rest = rest_poses_.find(track.path); rest != rest_poses_.end()) {
                    b.rest = Pose::position_channel | Pose::rotation_channel | Pose::scale_channel;
                    b.rest_position = rest->second.position;
                    b.rest_rotation = rest->second.rotation;
                    b.rest_scale = rest->second.scale;
                }
                bindings_.push_back(std::move(b));
                it = bindings_.end() - 1;
            }
            // Gathers the union over the clips: if one clip moves a part's position and another
            // its rotation, the mask is 1 | 2 = 3. sample() uses it as the limit on what is
            // written.
            if (!track.position.empty()) it->channels |= Pose::position_channel;
            if (!track.rotation.empty()) it->channels |= Pose::rotation_channel;
            if (!track.scale.empty()) it->channels |= Pose::scale_channel;
        }
    }
    for (std::size_t c = 0; c < def.clips().size(); ++c) {
        // This needs a second pass because a row is as long as the final number of bindings. With
        // three parts and a clip that moves just the second one, by its track 0, the row is -1, 0,
        // -1.
        clip_tracks_[c].assign(bindings_.size(), -1);
        const auto& tracks = def.clips()[c].tracks;
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            for (std::size_t b = 0; b < bindings_.size(); ++b) {
                if (bindings_[b].path == tracks[t].path) clip_tracks_[c][b] = static_cast<int>(t);
            }
        }
    }

    // This only marks the default state as playing; its enter calls run at the next update with a
    // moving clock. Sampling now gives the frame a pose before that. Without a default state
    // current_ stays empty and no poses are produced.
    if (def.default_state() >= 0) start(current_, def.default_state());
    sample_poses();
}

int AnimPlayer::state_index(std::string_view name, const char* what) const {
    if (!definition_) {
        warn_once(name, "no animation definition to play");
        return -1;
    }
    const int s = definition_->find_state(name);
    if (s < 0) warn_once(name, what);
    return s;
}

void AnimPlayer::warn_once(std::string_view name, const char* what) const {
    // The message is part of the key, so one name can be reported once for each kind of problem.
    // The set is not cleared by a definition swap.
    const std::string key = std::string(what) + ":" + std::string(name);
    if (warned_.insert(key).second) {
        log::warn("animation '{}': {} '{}'", definition_ ? definition_->name() : std::string(), what, name);
    }
}

void AnimPlayer::start(Playing& p, int state) {
    p = Playing{};
    p.state = state;
}

void AnimPlayer::leave(Playing& p) {
    // Exit calls wait for the next update, so a behaviour never runs inside the
    // play call that some other code made.
    if (p.state >= 0 && p.entered) pending_exits_.push_back(p.state);
    p = Playing{};
}

void AnimPlayer::finish_fade() {
    leave(current_);
    // The cursor and the entered flag move along with the state, so its clip goes on from where
    // the fade had brought it and enter is not called a second time.
    current_ = next_;
    next_ = Playing{};
    fading_ = false;
}

bool AnimPlayer::play(std::string_view name) {
    const int s = state_index(name, "no state named");
    if (s < 0) return false;
    if (fading_) {
        // Playing the fade's target cuts the fade short and keeps its cursor. Any other name drops
        // the target; if the state being left is the one asked for, it just goes on.
        if (next_.state == s) {
            finish_fade();
            return true;
        }
        leave(next_);
        fading_ = false;
        if (current_.state == s) return true;
    } else if (current_.state == s) {
        return true;
    }
    leave(current_);
    start(current_, s);
    return true;
}

bool AnimPlayer::cross_fade(std::string_view name, float normalised_duration) {
    // cross_fade_fixed() starts from next_ when a fade is running, so the fraction is taken of
    // that clip: 0.25 of a 2 second clip gives 0.5 seconds. Without a clip the duration is 0 and
    // the state plays at once.
    const Playing& source = fading_ ? next_ : current_;
    const auto* clip = clip_of(source);
    return cross_fade_fixed(name, clip ? normalised_duration * clip->length : 0.0f);
}

bool AnimPlayer::cross_fade_fixed(std::string_view name, float seconds) {
    const int s = state_index(name, "no state named");
    if (s < 0) return false;
    if (fading_ ? next_.state == s : current_.state == s) return true;
    // The negated comparison sends NaN to play() as well, along with zero and negative durations,
    // so fade_duration_ is above 0 in every fade.
    if (current_.state < 0 || !(seconds > 0.0f)) return play(name);
    // Asking for A during a fade from A to B therefore makes B current, leaves the old A, and
    // starts a new A in next_.
    if (fading_) finish_fade();  // the state being faded to becomes the one faded from
    start(next_, s);
    fading_ = true;
    fade_elapsed_ = 0;
    fade_duration_ = seconds;
    return true;
}

std::string_view AnimPlayer::current_state() const {
    return current_.state >= 0 ? std::string_view(definition_->states()[current_.state].name) : std::string_view();
}

std::string_view AnimPlayer::next_state() const {
    return fading_ ? std::string_view(definition_->states()[next_.state].name) : std::string_view();
}

const AnimDefinition::Clip* AnimPlayer::clip_of(const Playing& p) const {
    if (p.state < 0 || !definition_) return nullptr;
    const int c = definition_->states()[p.state].clip;
    return c >= 0 ? &definition_->clips()[c] : nullptr;
}

std::string_view AnimPlayer::current_clip() const {
    const auto* clip = clip_of(current_);
    return clip ? std::string_view(clip->name) : std::string_view();
}

float AnimPlayer::current_clip_length() const {
    const auto* clip = clip_of(current_);
    return clip ? clip->length : 0.0f;
}

float AnimPlayer::normalised_time() const {
    const auto* clip = clip_of(current_);
    return clip ? current_.cursor.normalised(*clip) : 0.0f;
}

void AnimPlayer::set_float(std::string_view name, float value) {
    const auto* p = definition_ ? definition_->find_parameter(name) : nullptr;
    if (!p || p->type != AnimDefinition::Parameter::Type::float_value) {
        warn_once(name, "no float parameter named");
        return;
    }
    // The parameter pointer minus the start of the array is its index, which floats_ shares: the
    // third parameter gives 2.
    floats_[static_cast<std::size_t>(p - definition_->parameters().data())] = value;
}

void AnimPlayer::set_bool(std::string_view name, bool value) {
    const auto* p = definition_ ? definition_->find_parameter(name) : nullptr;
    if (!p || p->type != AnimDefinition::Parameter::Type::bool_value) {
        warn_once(name, "no bool parameter named");
        return;
    }
    floats_[static_cast<std::size_t>(p - definition_->parameters().data())] = value ? 1.0f : 0.0f;
}

float AnimPlayer::get_float(std::string_view name) const {
    const auto* p = definition_ ? definition_->find_parameter(name) : nullptr;
    if (!p || p->type != AnimDefinition::Parameter::Type::float_value) return 0.0f;
    return floats_[static_cast<std::size_t>(p - definition_->parameters().data())];
}

bool AnimPlayer::get_bool(std::string_view name) const {
    const auto* p = definition_ ? definition_->find_parameter(name) : nullptr;
    if (!p || p->type != AnimDefinition::Parameter::Type::bool_value) return false;
    return floats_[static_cast<std::size_t>(p - definition_->parameters().data())] != 0.0f;
}

void AnimPlayer::set_rest_pose(std::string_view path, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    rest_poses_[std::string(path)] = RestPose{position, rotation, scale};
    for (auto& b : bindings_) {
        if (b.path != path) continue;
        b.rest = Pose::position_channel | Pose::rotation_channel | Pose::scale_channel;
        b.rest_position = position;
        b.rest_rotation = rotation;
        b.rest_scale = scale;
    }
}

void AnimPlayer::run_enters() {
    std::vector<int> exits;
    // Exits run before enters, so a state is finished before its successor begins. The queue is
    // swapped out first because an exit may call play() and add to it; such additions wait for the
    // next update.
    exits.swap(pending_exits_);
    for (int s : exits) {
        for (auto& b : behaviours_[s]) b->exit(*this);
    }
    for (Playing* p : {&current_, &next_}) {
        if (p->state < 0 || p->entered) continue;
        // Set before the calls, with the index copied below: an enter may call play(), which must
        // find this state entered to queue its exit, and which then resets the slot p points to.
        p->entered = true;
        const int s = p->state;
        for (auto& b : behaviours_[s]) b->enter(*this);
    }
}

void AnimPlayer::advance(Playing& p, float dt, float weight) {
    const auto* clip = clip_of(p);
    if (!clip) return;
    const auto& state = definition_->states()[p.state];
    passed_.clear();
    p.cursor.advance(*clip, dt * state.speed, state.loop, passed_);
    // Events are copied out of the definition, because the frame still holds them after a swap at
    // the end of the update.
    for (const auto* e : passed_) frame_.events.push_back(AnimFrame::EventHit{*e, state.name, clip->name, weight});
}

void AnimPlayer::call_updates(const Playing& p, float dt) {
    if (p.state < 0) return;
    // The loop's range is fixed before the first call, so if a behaviour switches state, the
    // remaining behaviours of the old state still get this update.
    for (auto& b : behaviours_[p.state]) b->update(*this, dt);
}

AnimPlayer::Sample AnimPlayer::sample(const Playing& p, std::size_t binding) const {
    Sample out;
    const Binding& b = bindings_[binding];
    const int clip_index = p.state >= 0 ? definition_->states()[p.state].clip : -1;
    const AnimDefinition::Track* track = nullptr;
    if (clip_index >= 0) {
        const int t = clip_tracks_[clip_index][binding];
        if (t >= 0) track = &definition_->clips()[clip_index].tracks[t];
    }
    const float time = p.cursor.time();
    // Each channel is settled on its own: the clip's keys come first, then the rest pose, and with
    // neither the channel stays unset.
    if (track && !track->position.empty()) {
        out.position = ClipCursor::sample(track->position, time, track->interp);
        out.channels |= Pose::position_channel;
    } else if (b.rest) {
        out.position = b.rest_position;
        out.channels |= Pose::position_channel;
    }
    if (track && !track->rotation.empty()) {
        out.rotation = math::euler(ClipCursor::sample(track->rotation, time, track->interp));
        out.channels |= Pose::rotation_channel;
    } else if (b.rest) {
        out.rotation = b.rest_rotation;
        out.channels |= Pose::rotation_channel;
    }
    if (track && !track->scale.empty()) {
        out.scale = ClipCursor::sample(track->scale, time, track->interp);
        out.channels |= Pose::scale_channel;
    } else if (b.rest) {
        out.scale = b.rest_scale;
        out.channels |= Pose::scale_channel;
    }
    out.channels &= b.channels;  // never write what no clip animates
    return out;
}

void AnimPlayer::sample_poses() {
    frame_.poses.clear();
    if (current_.state < 0) return;
    // At 0.1 seconds into a fade of 0.4, w is 0.25, a quarter of the way from the old state's pose
    // to the new one's.
    const float w = fading_ && fade_duration_ > 0.0f ? std::clamp(fade_elapsed_ / fade_duration_, 0.0f, 1.0f) : 0.0f;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Sample a = sample(current_, i);
        if (fading_) {
            const Sample b = sample(next_, i);
            // A channel that only one side has follows that side alone.
            if (b.channels & Pose::position_channel)
                a.position = (a.channels & Pose::position_channel) ? math::lerp(a.position, b.position, w) : b.position;
            if (b.channels & Pose::rotation_channel)
                a.rotation = (a.channels & Pose::rotation_channel) ? shortest_slerp(a.rotation, b.rotation, w) : b.rotation;
            if (b.channels & Pose::scale_channel)
                a.scale = (a.channels & Pose::scale_channel) ? math::lerp(a.scale, b.scale, w) : b.scale;
            a.channels |= b.channels;
        }
        if (!a.channels) continue;
        // The pose's path is a view of the binding's string, so the poses must be cleared whenever
        // bindings_ is rebuilt, as apply_definition() does.
        frame_.poses.push_back(Pose{bindings_[i].path, a.channels, a.position, a.rotation, a.scale});
    }
}

const AnimFrame& AnimPlayer::update(float scaled_dt, float unscaled_dt) {
    frame_.events.clear();
    if (!definition_) {
        frame_.poses.clear();
        return frame_;
    }
    const float dt = unscaled_ ? unscaled_dt : scaled_dt;
    // Negative and NaN steps end here too. Waiting exits and enters stay waiting until the clock
    // moves.
    if (!(dt > 0.0f)) {
        sample_poses();
        return frame_;
    }
    updating_ = true;
    run_enters();
    if (fading_) {
        // Events are weighted by the fade time before this step, poses by the time after it. With
        // a fade of 0.4 seconds and steps of 0.1, the first update's events get weights 1 and 0
        // while its poses blend at 0.25.
        const float w = fade_duration_ > 0.0f ? std::clamp(fade_elapsed_ / fade_duration_, 0.0f, 1.0f) : 1.0f;
        advance(current_, dt, 1.0f - w);
        advance(next_, dt, w);
        fade_elapsed_ += dt;
        call_updates(current_, dt);
        call_updates(next_, dt);
        // fading_ is tested again because a behaviour may have ended the fade in its update. If it
        // began a new one instead, fade_elapsed_ is back at 0 and that fade goes on.
        if (fading_ && fade_elapsed_ >= fade_duration_) finish_fade();
    } else {
        advance(current_, dt, 1.0f);
        call_updates(current_, dt);
    }
    sample_poses();
    // Lowered before the handlers run, so a set_definition() from one of them takes effect at
    // once; no state behaviour's update is still running by then.
    updating_ = false;

    if (event_handler_) {
        // A copy: a handler may play, fade or swap, which must not disturb this list.
        const std::vector<AnimFrame::EventHit> hits = frame_.events;
        for (const auto& hit : hits) event_handler_(hit);
    }
    // A swap asked for by a state behaviour happens here, after the handlers, so it also replaces
    // one that a handler made. It samples again, which leaves the frame with this update's events
    // and the new definition's poses.
    if (has_pending_definition_) {
        has_pending_definition_ = false;
        apply_definition(std::move(pending_definition_));
    }
    return frame_;
}

} // namespace lp
