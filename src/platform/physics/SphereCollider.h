#pragma once
// A sphere collider. The radius is scaled by the entity's largest scale axis; the
// car's rolling sphere reads `radius` (unscaled, as authored) on its first frame.
#include "platform/physics/Collider.h"

namespace lp {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    float get_radius() const { return radius; }
    void set_radius(float r) { radius = r; }
    // The radius in the world, after the entity's scale.
    float world_radius() const;

    void describe(ColliderDesc& desc, const Vec3& scale) const override;
    std::array<float, 8> shape_key() const override;
};

} // namespace lp
