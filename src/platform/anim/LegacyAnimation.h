#pragma once
// The simple clip player of small animated things (a prize button that bounces when
// it is pressed): plays one named clip of its `clips` once, from the start, moving
// the entity or its child parts, and calls the clip's events on this entity's
// behaviours like an Animator does. Stepped by the animation system.
//
// Scene fields: "clips" (a file of data/anim; its states are not used), "autoplay"
// (a clip played when the entity is first enabled; empty: none), "unscaled".
#include "platform/anim/AnimDefinition.h"
#include "platform/anim/AnimParts.h"
#include "platform/anim/LegacyClipPlayer.h"
#include "platform/core/Behaviour.h"

#include <string>

namespace lp {

struct Time;
class AnimationSystem;

class LegacyAnimation : public Behaviour {
public:
    Asset<AnimDefinition> clips;
    std::string autoplay;
    bool unscaled = false;

    // Starts the clip from its beginning, also when it already plays.
    void play(const std::string& clip);
    void stop() { player_.stop(); }
    bool playing() const { return player_.playing(); }
    std::string_view current_clip() const { return player_.current_clip(); }

    void step(const Time& time);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    LegacyClipPlayer player_;
    bool player_made_ = false;
    const AnimDefinition* applied_ = nullptr;
    bool autoplayed_ = false;
    AnimParts parts_;
    AnimationSystem* system_ = nullptr;
    void ensure_player();
};

} // namespace lp
