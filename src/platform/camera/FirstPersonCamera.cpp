/*
 * Stores pitch in the entity's local rotation rather than in a field, and places the entity at the
 * target's eye.
 */
#include "platform/camera/FirstPersonCamera.h"

LP_BEHAVIOUR(lp::FirstPersonCamera, lp::VirtualCamera) {
    using F = lp::FirstPersonCamera;
    c.field<&F::target>("target");
    c.field<&F::eye>("eye");
    c.op<&F::set_target>("set_target");
    c.op<&F::set_pitch>("set_pitch");
}

namespace lp {

void FirstPersonCamera::set_pitch(float degrees) {
    entity().set_local_rotation(math::euler(Vec3(degrees, 0, 0)));
}

float FirstPersonCamera::pitch() const {
    const float x = entity().local_euler().x;
    // Brings angles above 180 back to signed pitch: 350 becomes -10, so looking up reads as
    // negative.
    return x > 180 ? x - 360 : x;
}

void FirstPersonCamera::place() {
    Entity* t = target.get();
    if (!t || t == entity().parent()) return;  // a child already follows its parent
    const Quat turn = t->rotation();
    entity().set_position_and_rotation(t->position() + turn * eye, turn * entity().local_rotation());
}

} // namespace lp
