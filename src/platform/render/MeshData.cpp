/*
 * Computes bounds over vertex positions and merges one mesh into another. The bounds do not
 * consult the indices, so a vertex that no triangle uses still counts.
 */
#include "platform/render/MeshData.h"

#include <algorithm>

namespace lp {

glm::vec3 MeshData::bounds_min() const {
    if (vertices.empty()) return glm::vec3(0);
    glm::vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 MeshData::bounds_max() const {
    if (vertices.empty()) return glm::vec3(0);
    glm::vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

void MeshData::append(const MeshData& other, const glm::mat4& transform) {
    // Taken before any vertex is added: with 24 vertices already here, the other mesh's indices 0,
    // 1, 2 become 24, 25, 26.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
    glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap two corners to undo it.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (Vertex v : other.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1));
        glm::vec3 n = normal_matrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
        vertices.push_back(v);
    }
    // One or two leftover indices that make no triangle are dropped.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        std::uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base, c = other.indices[i + 2] + base;
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
}

void MeshData::set_color(const glm::vec4& color) {
    for (auto& v : vertices) v.color = color;
}

} // namespace lp
