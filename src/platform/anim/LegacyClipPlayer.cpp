/*
 * Plays one clip once and turns each update into a frame of poses and passed events. play picks
 * the clip by its index in clips_, update moves the cursor and samples the tracks at its new time,
 * and the frame stays readable until the next update.
 */
#include "platform/anim/LegacyClipPlayer.h"

#include "platform/core/Log.h"

namespace lp {

void LegacyClipPlayer::set_clips(std::shared_ptr<const AnimDefinition> clips) {
    clips_ = std::move(clips);
    // clip_ is an index into the old definition, so it must not outlive the swap.
    stop();
}

bool LegacyClipPlayer::play(std::string_view name) {
    const int c = clips_ ? clips_->find_clip(name) : -1;
    // An unknown name leaves a clip that is already playing untouched.
    if (c < 0) {
        log::warn("no animation clip named '{}' to play", name);
        return false;
    }
    clip_ = c;
    cursor_.restart();
    return true;
}

void LegacyClipPlayer::stop() {
    clip_ = -1;
    cursor_.restart();
}

std::string_view LegacyClipPlayer::current_clip() const {
    return playing() ? std::string_view(clips_->clips()[clip_].name) : std::string_view();
}

const AnimFrame& LegacyClipPlayer::update(float scaled_dt, float unscaled_dt) {
    frame_.events.clear();
    frame_.poses.clear();
    if (!playing()) return frame_;
    const float dt = unscaled_ ? unscaled_dt : scaled_dt;
    const auto& clip = clips_->clips()[clip_];
    passed_.clear();
    // The cursor stops at the clip's length: at 0.9 of a 1.0 second clip, a dt of 0.3 gives time
    // 1.0 and finished. The tracks below are still sampled at 1.0, and the next update returns an
    // empty frame.
    cursor_.advance(clip, dt, false, passed_);
    for (const auto* e : passed_) frame_.events.push_back(AnimFrame::EventHit{*e, std::string(), clip.name, 1.0f});
    using Pose = AnimFrame::Pose;
    for (const auto& track : clip.tracks) {
        Pose pose;
        pose.path = track.path;
        if (!track.position.empty()) {
            pose.position = ClipCursor::sample(track.position, cursor_.time(), track.interp);
            pose.channels |= Pose::position_channel;
        }
        if (!track.rotation.empty()) {
            pose.rotation = math::euler(ClipCursor::sample(track.rotation, cursor_.time(), track.interp));
            pose.channels |= Pose::rotation_channel;
        }
        if (!track.scale.empty()) {
            pose.scale = ClipCursor::sample(track.scale, cursor_.time(), track.interp);
            pose.channels |= Pose::scale_channel;
        }
        if (pose.channels) frame_.poses.push_back(pose);
    }
    return frame_;
}

} // namespace lp
