#pragma once
// What one animation update produced, for the entity layer to apply: the events
// crossed (to call as operations on the animated entity's behaviours) and the local
// pose of every animated child part. Valid until the player's next update.
#include "platform/anim/AnimDefinition.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct AnimFrame {
    struct EventHit {
        AnimDefinition::Event event;
        std::string state;   // empty for a legacy clip
        std::string clip;
        float weight = 1;    // below 1 while its state fades in or out
    };

    // Only the channels named in `channels` carry a value; the others stay as the
    // part has them.
    struct Pose {
        static constexpr std::uint8_t position_channel = 1;
        static constexpr std::uint8_t rotation_channel = 2;
        static constexpr std::uint8_t scale_channel = 4;

        std::string_view path;  // relative to the animated entity, e.g. "Body/Head"
        std::uint8_t channels = 0;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};

        bool has_position() const { return channels & position_channel; }
        bool has_rotation() const { return channels & rotation_channel; }
        bool has_scale() const { return channels & scale_channel; }
    };

    std::vector<EventHit> events;
    std::vector<Pose> poses;
};

} // namespace lp
