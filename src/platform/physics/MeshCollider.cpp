/*
 * Supplies the triangles of a mesh collider, either from a named primitive or from its own vertex
 * and index lists. The two outputs share one private reader. describe() hands the physics world
 * entity-scaled triangles without the center offset, while world_triangles() appends fully
 * transformed ones to the caller's lists. When the source can't be used, the collider ends up with
 * no triangles instead of a partial surface.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/render/Primitives.h"

#include <functional>

namespace lp {

LP_BEHAVIOUR(MeshCollider, Collider) {
    c.field<&MeshCollider::mesh>("mesh");
    c.field<&MeshCollider::vertices>("vertices");
    c.field<&MeshCollider::triangles>("triangles");
    c.op<&MeshCollider::set_mesh>("set_mesh");
}

void MeshCollider::set_mesh(std::string name) { mesh = std::move(name); }

bool MeshCollider::local_triangles(std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris) const {
    if (!mesh.empty()) {
        auto data = primitives::by_name(mesh);
        if (!data) {
            log::warn("physics: MeshCollider on {} names no known mesh '{}'; it touches nothing", entity().path(), mesh);
            return false;
        }
        for (const auto& v : data->vertices) verts.push_back(v.position);
        tris = data->indices;
        return true;
    }
    verts.assign(vertices.begin(), vertices.end());
    for (std::int32_t i : triangles) {
        if (i < 0 || std::size_t(i) >= vertices.size()) {
            log::warn("physics: MeshCollider on {} has triangle index {} of {} vertices; it touches nothing",
                      entity().path(), i, vertices.size());
            verts.clear();
            tris.clear();
            return false;
        }
        tris.push_back(std::uint32_t(i));
    }
    // Drops a trailing incomplete triangle: 7 indices become 6, and 2 become none, which then
    // counts as failure.
    tris.resize(tris.size() / 3 * 3);
    return !tris.empty();
}

void MeshCollider::describe(ColliderDesc& desc, const Vec3& scale) const {
    desc.kind = ColliderKind::mesh;
    if (!local_triangles(desc.mesh_vertices, desc.mesh_indices)) return;
    for (auto& v : desc.mesh_vertices) v *= scale;
}

std::array<float, 8> MeshCollider::shape_key() const {
    // Triangle lists change rarely; their sizes and the name's hash notice a new mesh.
    const auto h = std::hash<std::string>{}(mesh);
    // The hash goes in as two 16-bit halves because a float holds whole numbers exactly only up to
    // 2^24.
    return {float(h & 0xffff), float((h >> 16) & 0xffff), float(vertices.size()), float(triangles.size()),
            center.x, center.y, center.z};
}

void MeshCollider::world_triangles(std::vector<glm::vec3>& verts, std::vector<std::uint32_t>& tris) const {
    std::vector<glm::vec3> local;
    std::vector<std::uint32_t> idx;
    if (!local_triangles(local, idx)) return;
    // Taken before anything is appended, so indices can be shifted past what the caller already
    // has: with 8 vertices present, local index 2 becomes 10.
    const auto base = std::uint32_t(verts.size());
    const Mat4& m = entity().world_matrix();
    // The center is added before the matrix, so the entity's scale applies to it too.
    for (const auto& v : local) verts.push_back(Vec3(m * Vec4(v + center, 1.0f)));
    for (auto i : idx) tris.push_back(base + i);
}

} // namespace lp
