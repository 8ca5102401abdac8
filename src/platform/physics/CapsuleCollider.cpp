/*
 * Describes an upright capsule from its radius and full height, both scaled without regard to
 * sign.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_BEHAVIOUR(CapsuleCollider, Collider) {
    c.field<&CapsuleCollider::radius>("radius");
    c.field<&CapsuleCollider::height>("height");
    c.op<&CapsuleCollider::set_radius>("set_radius");
    c.op<&CapsuleCollider::set_height>("set_height");
}

void CapsuleCollider::describe(ColliderDesc& desc, const Vec3& scale) const {
    desc.kind = ColliderKind::capsule;
    // The cross-section stays round, so one scale must serve both X and Z: radius 0.5 under scales
    // 2 and -3 becomes 1.5.
    desc.radius = checked_size(radius * std::max(std::abs(scale.x), std::abs(scale.z)), "radius");
    desc.height = checked_size(height * std::abs(scale.y), "height");
}

std::array<float, 8> CapsuleCollider::shape_key() const {
    return {radius, height, center.x, center.y, center.z};
}

} // namespace lp
