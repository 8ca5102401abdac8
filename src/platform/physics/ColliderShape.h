#pragma once
// The collision shape of one collider, made from its description. Sizes that are
// zero, negative or not finite are clamped to a tiny minimum (with a log line), so
// a badly authored collider still exists and never feeds NaN into the solver.
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace lp {

class ColliderShape {
public:
    // The smallest size a shape is given (metres).
    static constexpr float min_size = 0.001f;

    ColliderShape(const ColliderDesc& desc, bool dynamic);
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape* shape() const { return shape_.get(); }
    ColliderKind kind() const { return kind_; }
    // Whether a point in the shape's own frame (centre at the origin) lies strictly
    // inside: a ray starting there ignores this collider.
    bool contains(const glm::vec3& local_point) const;
    // How far a point in the shape's own frame lies outside the shape (0 inside), for
    // quick overlap tests; negative for a mesh, which has to be tested the long way.
    float distance_outside(const glm::vec3& local_point) const;
    // Half the smallest extent: how thin the shape is, for fast-motion sweeps.
    float thinness() const;

private:
    ColliderKind kind_;
    glm::vec3 half_extents_{0.5f};
    float radius_ = 0.5f;
    float half_segment_ = 0.5f; // capsule: half the distance between the cap centres
    std::vector<float> mesh_vertices_;
    std::vector<int> mesh_indices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_data_;
    std::unique_ptr<btCollisionShape> shape_;
};

} // namespace lp
