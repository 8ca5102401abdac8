#include "platform/anim/Animator.h"

#include "platform/anim/AnimEventCaller.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"

namespace lp {

LP_BEHAVIOUR(Animator, Behaviour) {
    c.field<&Animator::definition>("definition");
    c.field<&Animator::unscaled>("unscaled");
    c.op<&Animator::play>("play");
    c.op<&Animator::cross_fade>("cross_fade");
    c.op<&Animator::cross_fade_fixed>("cross_fade_fixed");
    c.op<&Animator::set_float>("set_float");
    c.op<&Animator::set_bool>("set_bool");
    c.op<&Animator::set_definition>("set_definition");
}

void Animator::ensure_player() {
    // Made on first use rather than in the constructor: the scene sets the fields
    // after the behaviour exists, and game code may play an animator on an entity
    // that is activated in the same breath. A definition written into the field
    // directly (a script's "set") is taken up here too.
    if (player_made_ && definition.get() == applied_) return;
    player_made_ = true;
    player_.set_owner(this);
    applied_ = definition.get();
    // Rest poses first, so the new machine's parts it never moved keep their places.
    if (definition) rest_parts(*definition);
    player_.set_definition(definition.shared());
}

AnimPlayer& Animator::player() {
    ensure_player();
    return player_;
}

void Animator::rest_parts(const AnimDefinition& def) {
    for (const auto& clip : def.clips()) {
        for (const auto& track : clip.tracks) {
            if (!rested_.insert(track.path).second) continue;
            if (Entity* part = entity().find_path(track.path))
                player_.set_rest_pose(track.path, part->local_position(), part->local_rotation(),
                                      part->local_scale());
        }
    }
}

void Animator::play(const std::string& state) {
    player().play(state);
}

void Animator::cross_fade(const std::string& state, float normalised_duration) {
    player().cross_fade(state, normalised_duration);
}

void Animator::cross_fade_fixed(const std::string& state, float seconds) {
    player().cross_fade_fixed(state, seconds);
}

void Animator::set_float(const std::string& name, float value) {
    player().set_float(name, value);
}

void Animator::set_bool(const std::string& name, bool value) {
    player().set_bool(name, value);
}

void Animator::set_definition(Asset<AnimDefinition> next) {
    definition = std::move(next);
    player_made_ = false; // asked for: the machine restarts even when it is the same one
    ensure_player();
}

void Animator::step(const Time& time) {
    ensure_player();
    player_.set_unscaled(unscaled);
    const AnimFrame& frame = player_.update(time.delta, time.unscaled_delta);
    if (player_.definition().get() != posed_definition_) {
        posed_definition_ = player_.definition().get();
        parts_.reset();
    }
    parts_.apply(entity(), frame.poses);
    // By index into the player's own list: an operation may play, fade or swap this
    // animator, which leaves the events of this update where they are. One that
    // switches the animator off ends this update's events.
    for (std::size_t i = 0; is_active_and_enabled() && i < player_.frame().events.size(); ++i) {
        const AnimDefinition::Event event = player_.frame().events[i].event;
        AnimEventCaller::call(entity(), event);
    }
}

void Animator::on_create() {
    ensure_player();
}

void Animator::on_enable() {
    system_ = Engine::exists() ? engine().subsystem<AnimationSystem>() : nullptr;
    if (system_) system_->add(this);
}

void Animator::on_disable() {
    if (system_) system_->remove(this);
    system_ = nullptr;
}

} // namespace lp
