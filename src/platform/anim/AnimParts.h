#pragma once
// The child parts an animated entity moves, found once by their path below it and
// remembered, so a character's six limbs cost a pointer compare each frame rather
// than a search. A part that is missing is reported once and left out; a part that
// is destroyed while the animation runs is simply no longer posed.
#include "platform/anim/AnimFrame.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace lp {

class Entity;

class AnimParts {
public:
    // Forget every part (the definition changed: its paths live elsewhere now).
    void reset() { parts_.clear(); }
    // Writes each pose's channels into the local transform of its part below `root`.
    void apply(Entity& root, const std::vector<AnimFrame::Pose>& poses);

private:
    struct Part {
        const char* key = nullptr; // the pose path's characters, owned by the definition
        std::size_t length = 0;
        Ref<Entity> entity;
    };
    Entity* find(Entity& root, std::string_view path);

    std::vector<Part> parts_;
};

} // namespace lp
