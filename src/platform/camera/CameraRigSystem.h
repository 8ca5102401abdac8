#pragma once
// Runs the camera directors at their moment of the frame: after the late calls, or
// at every physics step (after the simulation, so the view sees where bodies ended).
#include "platform/core/Engine.h"

namespace lp {

class CameraRigSystem : public Subsystem {
public:
    int order() const override { return 500; }  // after the physics and animation subsystems
    void physics_step(float dt) override;
    void after_late_update(const Time&) override;
};

} // namespace lp
