/*
 * Describes a sphere to the physics world, with its radius scaled by the largest scale axis.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_BEHAVIOUR(SphereCollider, Collider) {
    c.field<&SphereCollider::radius>("radius");
    c.op<&SphereCollider::set_radius>("set_radius");
}

namespace {
// Absolute values let mirrored axes count by size: scale (1, -3, 2) gives 3, so radius 0.5 becomes
// 1.5.
float largest(const Vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
} // namespace

float SphereCollider::world_radius() const { return radius * largest(entity().lossy_scale()); }

void SphereCollider::describe(ColliderDesc& desc, const Vec3& scale) const {
    desc.kind = ColliderKind::sphere;
    desc.radius = checked_size(radius * largest(scale), "radius");
}

std::array<float, 8> SphereCollider::shape_key() const { return {radius, center.x, center.y, center.z}; }

} // namespace lp
