#pragma once
// The play head of one clip: moves on by a time step, wraps looping clips and
// reports every event it passes. Each event fires once per pass through the clip:
// a step covers [from, to), so an event at 0 fires on the first step of a pass, and
// reaching the end covers the end itself, so an event at the very end fires too.
#include "platform/anim/AnimDefinition.h"

#include <vector>

namespace lp {

class ClipCursor {
public:
    void restart() { *this = ClipCursor(); }
    // Moves on by `step` seconds of clip time and appends the events passed.
    void advance(const AnimDefinition::Clip& clip, float step, bool loop,
                 std::vector<const AnimDefinition::Event*>& passed);

    float time() const { return time_; }       // seconds into the current pass
    int pass() const { return pass_; }         // completed passes of a looping clip
    bool finished() const { return finished_; } // a clip that does not loop has ended
    // Passes so far plus the fraction of this one (1 for an ended one-shot clip).
    float normalised(const AnimDefinition::Clip& clip) const;

    // The value of one channel's keys at a time (held flat before the first key and
    // after the last); zero for no keys, so callers check that there are some.
    static Vec3 sample(const std::vector<AnimDefinition::Key>& keys, float time, AnimDefinition::Interp interp);

private:
    float time_ = 0;
    int pass_ = 0;
    bool finished_ = false;
};

} // namespace lp
