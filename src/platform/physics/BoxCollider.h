#pragma once
// A box collider: `size` is the full edge length in the entity's own axes, scaled by
// the entity's scale (a unit cube mesh scaled to a stall counter gets a matching box).
#include "platform/physics/Collider.h"

namespace lp {

class BoxCollider : public Collider {
public:
    Vec3 size{1};

    void set_size(Vec3 s) { size = s; }

    void describe(ColliderDesc& desc, const Vec3& scale) const override;
    std::array<float, 8> shape_key() const override;
};

} // namespace lp
