#include "platform/physics/Collider.h"

#include "platform/core/Log.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

#include <cmath>

namespace lp {

LP_BEHAVIOUR(Collider, Behaviour) {
    c.field<&Collider::is_trigger>("is_trigger");
    c.field<&Collider::walkable>("walkable");
    c.field<&Collider::dynamic_friction>("dynamic_friction");
    c.field<&Collider::center>("center");
    c.field<&Collider::start_enabled>("enabled");
    c.op<&Collider::set_enabled>("set_enabled");
    c.op<&Collider::set_trigger>("set_trigger");
    c.op<&Collider::set_dynamic_friction>("set_dynamic_friction");
    c.op<&Collider::set_center>("set_center");
}

RigidBody* Collider::attached_body() const { return body_ ? body_ : follows_; }

float Collider::checked_size(float value, const char* what) const {
    // Infinity would pass the comparison alone, so finiteness is tested as well.
    if (std::isfinite(value) && value >= ColliderShape::min_size) return value;
    log::warn("physics: {} on {} has {} {}; using {}", class_info() ? class_info()->name : "Collider",
              entity().path(), what, value, ColliderShape::min_size);
    return ColliderShape::min_size;
}

void Collider::world_triangles(std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris) const {
    // Convex shapes: a box around the shape is close enough for walking around it.
    ColliderDesc d;
    // Unit scale, because the world matrix below already applies the entity's scale; passing it
    // here would count it twice.
    describe(d, Vec3(1));
    Vec3 half = d.half_extents;
    if (d.kind == ColliderKind::sphere) half = Vec3(d.radius);
    if (d.kind == ColliderKind::capsule) half = {d.radius, d.height * 0.5f, d.radius};
    const Mat4& m = entity().world_matrix();
    // Indices start after the vertices already in the list, so several colliders can append to the
    // same pair of lists.
    const auto base = std::uint32_t(verts.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 is +x, -y, +z.
        const Vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        verts.push_back(Vec3(m * Vec4(center + corner, 1.0f)));
    }
    // Six faces wound outwards, so the top of a floor box faces up.
    static const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                              {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    // Each quad becomes two triangles. The top face {2, 3, 7, 6} gives 2, 7, 3 and 2, 6, 7, both
    // with normals along +Y.
    for (const auto& f : faces)
        tris.insert(tris.end(), {base + f[0], base + f[2], base + f[1], base + f[0], base + f[3], base + f[2]});
}

void Collider::on_create() {
    // Done before registering, so the system meets the collider in its final enabled state.
    if (!start_enabled) set_enabled(false);
    if (auto* s = PhysicsSystem::current()) s->add(*this);
}

void Collider::on_enable() {
    start_enabled = true;
    if (system_) system_->set_live(*this, true);
}

void Collider::on_disable() {
    // If the component's own switch is still on when this runs, start_enabled is left alone.
    if (!enabled()) start_enabled = false;
    if (system_) system_->set_live(*this, false);
}

void Collider::on_destroy() {
    if (system_) system_->remove(*this);
}

} // namespace lp
