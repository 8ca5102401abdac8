#pragma once
// Puts the main camera (`main_camera`, or this director's own entity when none is set)
// where the live virtual camera is, with its rotation. When that happens is switchable:
// after every frame's late calls (the default: the player moved in this frame's
// calls), or at every physics step (`update_in_physics_step`: the target is a rigid
// body that moves only in steps, so the view never jitters against it). In step mode
// nothing moves while the time scale is 0, as no step runs.
#include "platform/camera/VirtualCamera.h"

namespace lp {

class CameraDirector : public Behaviour {
public:
    Ref<Entity> main_camera;
    bool update_in_physics_step = false;

    void set_update_physics(bool on) { update_in_physics_step = on; }
    // Places the live camera and copies it to the main camera now.
    void drive();
    VirtualCamera* live_camera() const { return VirtualCamera::live(); }

    // Every enabled director, in the order they were enabled.
    static const std::vector<CameraDirector*>& all();

    void on_enable() override;
    void on_disable() override;
};

} // namespace lp
