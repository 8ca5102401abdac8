/*
 * Keeps one mesh in a vertex array with its own vertex and index buffers. The constructor records
 * the vertex layout once and hands the geometry to upload, which can be called again later. To
 * draw, bind must come first: it leaves the vertex array bound with the model matrix pointing into
 * the caller's instance buffer, and draw_instanced relies on that state.
 */
#include "platform/render/Mesh.h"

#include "platform/render/Gl.h"

#include <cstddef>

namespace lp {

Mesh::Mesh(const MeshData& data, std::string name) : name_(std::move(name)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
    // A mat4 attribute takes four vec4 slots. Divisor 1 moves them on once per copy, not per
    // vertex; bind sets their pointers.
    for (unsigned i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModel + i);
        glVertexAttribDivisor(kModel + i, 1);
    }
    glBindVertexArray(0);
    upload(data);
}

Mesh::~Mesh() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void Mesh::upload(const MeshData& data) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // No index buffer is bound here because the vertex array remembers it from the constructor.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    index_count_ = int(data.indices.size());
    min_ = data.bounds_min();
    max_ = data.bounds_max();
}

void Mesh::bind(unsigned instance_buffer, std::size_t offset) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    // One matrix column per slot, 16 bytes apart: with offset 128 the slots start at 128, 144, 160
    // and 176, and copies step by 64.
    for (unsigned i = 0; i < 4; ++i)
        glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, GLsizei(sizeof(glm::mat4)),
                              (void*)(offset + i * sizeof(glm::vec4)));
}

void Mesh::draw_instanced(int count) const {
    glDrawElementsInstanced(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr, count);
}

} // namespace lp
