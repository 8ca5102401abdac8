#pragma once
// A follow camera orbiting its target. Game code sets the two axis values every frame
// from the joystick or drags:
//   horizontal: the yaw in degrees (0 = behind a target facing +Z, looking along +Z);
//   vertical:   -1..1 (clamped here), scaled by `vertical_range` degrees: 0 is level
//               with the pivot, 1 looks down from above, -1 looks up from below.
// The pivot is the target's position raised by `height`; the camera sits `distance`
// from the pivot and looks at the pivot moved by `look_offset` (world units).
#include "platform/camera/VirtualCamera.h"

#include <optional>

namespace lp {

class OrbitCamera : public VirtualCamera {
public:
    Ref<Entity> target;
    float distance = 6;
    float height = 1.5f;
    float horizontal = 0;
    float vertical = 0;
    float vertical_range = 60;
    Vec3 look_offset{0};

    void set_target(Ref<Entity> t) { target = t; }
    void set_horizontal(float degrees) { horizontal = degrees; }
    void set_vertical(float value) { vertical = value; }
    void set_axes(float h, float v) {
        horizontal = h;
        vertical = v;
    }
    void set_distance(float d) { distance = d; }

    // Where the camera goes and how it turns for the current values (no target: nullopt).
    struct Placement {
        Vec3 position;
        Quat rotation;
    };
    std::optional<Placement> placement() const;
    void place() override;
};

} // namespace lp
