#pragma once
// The small clip player of simple animated things (a button that bounces when
// pressed): no states, no fades, one named clip played once from its start. Its clips
// come from an animation definition (states are ignored; a definition may hold
// clips only).
#include "platform/anim/AnimDefinition.h"
#include "platform/anim/AnimFrame.h"
#include "platform/anim/ClipCursor.h"

#include <memory>
#include <string_view>

namespace lp {

class LegacyClipPlayer {
public:
    LegacyClipPlayer() = default;
    explicit LegacyClipPlayer(std::shared_ptr<const AnimDefinition> clips) : clips_(std::move(clips)) {}

    void set_clips(std::shared_ptr<const AnimDefinition> clips);
    // Starts the clip from its beginning, also when it already plays. Unknown clip:
    // false and a warning.
    bool play(std::string_view clip);
    void stop();
    bool playing() const { return clip_ >= 0 && !cursor_.finished(); }
    std::string_view current_clip() const;
    float time() const { return cursor_.time(); }

    void set_unscaled(bool on) { unscaled_ = on; }

    // Moves the clip on; the update that reaches its end fires the last events and
    // gives its last pose, after which the player stops.
    const AnimFrame& update(float scaled_dt, float unscaled_dt);
    const AnimFrame& frame() const { return frame_; }

private:
    std::shared_ptr<const AnimDefinition> clips_;
    int clip_ = -1;
    ClipCursor cursor_;
    bool unscaled_ = false;
    AnimFrame frame_;
    std::vector<const AnimDefinition::Event*> passed_;
};

} // namespace lp
