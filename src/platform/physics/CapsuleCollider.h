#pragma once
// An upright capsule (along the entity's Y axis): `height` is the full length end to
// end, caps included. The radius scales with the larger of the X and Z scales, the
// height with Y. A height below twice the radius makes a sphere of that radius.
#include "platform/physics/Collider.h"

namespace lp {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    void set_radius(float r) { radius = r; }
    void set_height(float h) { height = h; }

    void describe(ColliderDesc& desc, const Vec3& scale) const override;
    std::array<float, 8> shape_key() const override;
};

} // namespace lp
