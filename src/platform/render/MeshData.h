#pragma once
// A mesh on the CPU side: what the primitive generators build and what the GPU mesh
// uploads. Triangles wind so that cross(b - a, c - a) points out of the surface.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace lp {

struct Vertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
    glm::vec4 color{1};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Local bounds (min, max); zero box for an empty mesh.
    glm::vec3 bounds_min() const;
    glm::vec3 bounds_max() const;
    // Appends another mesh moved by `transform` (normals follow), for composed models.
    void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1));
    // Paints every vertex one colour.
    void set_color(const glm::vec4& color);
};

} // namespace lp
