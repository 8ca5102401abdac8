#pragma once
// A mesh on the GPU: one vertex buffer (position, normal, uv, colour) and one index
// buffer. The renderer draws many copies of a mesh in one call, feeding each copy's
// model matrix from its own instance buffer.
#include "platform/render/MeshData.h"

#include <memory>
#include <string>

namespace lp {

class Mesh {
public:
    // Attribute slots shared with every mesh shader.
    static constexpr unsigned kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4;  // model uses 4..7

    explicit Mesh(const MeshData& data, std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replaces the geometry (the same GPU objects are kept).
    void upload(const MeshData& data);

    // Binds the vertex array and points the per-copy model matrix at `instance_buffer`
    // from byte `offset` (the renderer calls this before each instanced draw).
    void bind(unsigned instance_buffer, std::size_t offset) const;
    void draw_instanced(int count) const;

    int index_count() const { return index_count_; }
    const std::string& name() const { return name_; }
    glm::vec3 bounds_min() const { return min_; }
    glm::vec3 bounds_max() const { return max_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    int index_count_ = 0;
    glm::vec3 min_{0}, max_{0};
    std::string name_;
};

} // namespace lp
