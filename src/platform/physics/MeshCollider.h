#pragma once
// A static triangle surface: a primitive mesh by name ("Cube", "Plane", "Sphere"...,
// the same shapes the mesh renderer draws) or a list of triangles of our own
// (`vertices` and `triangles`, three indices a triangle). The entity's scale applies.
// The surface has no inside: rays and bodies meet it from either side.
#include "platform/physics/Collider.h"

#include <string>

namespace lp {

class MeshCollider : public Collider {
public:
    std::string mesh;  // primitive name; empty means use `vertices` / `triangles`
    std::vector<Vec3> vertices;
    std::vector<std::int32_t> triangles;

    void set_mesh(std::string name);

    void describe(ColliderDesc& desc, const Vec3& scale) const override;
    std::array<float, 8> shape_key() const override;
    void world_triangles(std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris) const override;

private:
    // The unscaled triangles; false (with a log line naming the entity) when the
    // primitive name is unknown or an index is out of range.
    bool local_triangles(std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris) const;
};

} // namespace lp
