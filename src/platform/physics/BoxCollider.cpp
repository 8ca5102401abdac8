/*
 * Describes a box by scaling its full edge lengths, ignoring the sign of the scale, and halving
 * them: an edge of 2 under a scale of -3 becomes 6, so a half extent of 3.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace lp {

LP_BEHAVIOUR(BoxCollider, Collider) {
    c.field<&BoxCollider::size>("size");
    c.op<&BoxCollider::set_size>("set_size");
}

void BoxCollider::describe(ColliderDesc& desc, const Vec3& scale) const {
    desc.kind = ColliderKind::box;
    desc.half_extents = {checked_size(size.x * std::abs(scale.x), "size.x") * 0.5f,
                         checked_size(size.y * std::abs(scale.y), "size.y") * 0.5f,
                         checked_size(size.z * std::abs(scale.z), "size.z") * 0.5f};
}

// The two unused slots stay zero and so never signal a change.
std::array<float, 8> BoxCollider::shape_key() const { return {size.x, size.y, size.z, center.x, center.y, center.z}; }

} // namespace lp
