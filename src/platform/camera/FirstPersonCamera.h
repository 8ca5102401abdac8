#pragma once
// The first-person view: the camera entity's own local x rotation is the pitch (game
// code writes (pitch, 0, 0) to it, or calls set_pitch). With a target it is placed at
// the target's eye (`eye`, in the target's own axes) and turns with the target; with
// none it stays where the hierarchy puts it (a child of the player's head).
#include "platform/camera/VirtualCamera.h"

namespace lp {

class FirstPersonCamera : public VirtualCamera {
public:
    Ref<Entity> target;
    Vec3 eye{0, 1.6f, 0};

    void set_target(Ref<Entity> t) { target = t; }
    // Degrees; positive looks down.
    void set_pitch(float degrees);
    float pitch() const;

    void place() override;
};

} // namespace lp
