/*
 * Drives a LegacyClipPlayer from its entity's life cycle: enabling joins the AnimationSystem,
 * whose step moves the clip on, applies the poses to the parts and then calls the events passed.
 * Creating, playing and stepping go through ensure_player first, which hands over changed clips.
 */
#include "platform/anim/LegacyAnimation.h"

#include "platform/anim/AnimEventCaller.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"

namespace lp {

LP_BEHAVIOUR(LegacyAnimation, Behaviour) {
    c.field<&LegacyAnimation::clips>("clips");
    c.field<&LegacyAnimation::autoplay>("autoplay");
    c.field<&LegacyAnimation::unscaled>("unscaled");
    c.op<&LegacyAnimation::play>("play");
    c.op<&LegacyAnimation::stop>("stop");
}

void LegacyAnimation::ensure_player() {
    // The clips may be set after creation (by code or a script's "set").
    if (player_made_ && clips.get() == applied_) return;
    player_made_ = true;
    applied_ = clips.get();
    player_.set_clips(clips.shared());
    parts_.reset();
}

void LegacyAnimation::play(const std::string& clip) {
    // Changed clips go in first: set_clips stops the player, so a change taken up only at the next
    // step would end the clip started here.
    ensure_player();
    player_.play(clip);
}

void LegacyAnimation::step(const Time& time) {
    ensure_player();
    player_.set_unscaled(unscaled);
    if (!player_.playing()) return;
    const AnimFrame& frame = player_.update(time.delta, time.unscaled_delta);
    parts_.apply(entity(), frame.poses);
    for (std::size_t i = 0; is_active_and_enabled() && i < player_.frame().events.size(); ++i) {
        const AnimDefinition::Event event = player_.frame().events[i].event;
        AnimEventCaller::call(entity(), event);
    }
}

void LegacyAnimation::on_create() {
    ensure_player();
}

void LegacyAnimation::on_enable() {
    system_ = Engine::exists() ? engine().subsystem<AnimationSystem>() : nullptr;
    if (system_) system_->add(this);
    if (!autoplayed_ && !autoplay.empty()) {
        // Not cleared on disable, so enabling the entity again does not replay the clip.
        autoplayed_ = true;
        play(autoplay);
    }
}

void LegacyAnimation::on_disable() {
    if (system_) system_->remove(this);
    system_ = nullptr;
}

} // namespace lp
