/*
 * Derives a camera position and rotation from the target and the axis values. placement() computes
 * them without moving anything; place() applies them, and without a target leaves the entity
 * alone.
 */
#include "platform/camera/OrbitCamera.h"

#include <algorithm>

LP_BEHAVIOUR(lp::OrbitCamera, lp::VirtualCamera) {
    using O = lp::OrbitCamera;
    c.field<&O::target>("target");
    c.field<&O::distance>("distance");
    c.field<&O::height>("height");
    c.field<&O::horizontal>("horizontal");
    c.field<&O::vertical>("vertical");
    c.field<&O::vertical_range>("vertical_range");
    c.field<&O::look_offset>("look_offset");
    c.op<&O::set_target>("set_target");
    c.op<&O::set_horizontal>("set_horizontal");
    c.op<&O::set_vertical>("set_vertical");
    c.op<&O::set_axes>("set_axes");
    c.op<&O::set_distance>("set_distance");
}

namespace lp {

std::optional<OrbitCamera::Placement> OrbitCamera::placement() const {
    Entity* t = target.get();
    if (!t) return std::nullopt;
    const Vec3 pivot = t->position() + Vec3(0, height, 0);
    // With a range of 60, vertical 0.5 gives 30 degrees, and 2 is clamped to give 60.
    const float pitch = std::clamp(vertical, -1.0f, 1.0f) * vertical_range;
    // Pitching about +X lifts a point behind the pivot (0, 0, -d) for a positive angle.
    const Quat orbit = math::euler(Vec3(pitch, horizontal, 0));
    Placement p;
    // For a target at the origin, height 1.5, distance 6 and both axes 0, this is (0, 1.5, -6).
    p.position = pivot + orbit * Vec3(0, 0, -distance);
    p.rotation = math::look_rotation(pivot + look_offset - p.position, math::up, orbit);
    return p;
}

void OrbitCamera::place() {
    if (auto p = placement()) entity().set_position_and_rotation(p->position, p->rotation);
}

} // namespace lp
