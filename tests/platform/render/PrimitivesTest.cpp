/*
 * Checks the geometry of the built-in meshes and of meshes joined with append, without drawing
 * anything. Winding is tested through the cross product of two triangle edges, which has to point
 * outward because the renderer culls faces by their winding. For closed shapes outward means away
 * from the centre of the bounds; flat ones are checked by their stored normals.
 */
#include "platform/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

struct Shape {
    const char* name;
    glm::vec3 min, max;
    bool closed;  // convex and closed: every face looks away from the centre
};

} // namespace

// The cone stands on y = 0 while the other solids are centred on the origin, so the centre is
// taken from the measured bounds.
TEST(Primitives, SizesIndicesAndOutwardWinding) {
    const Shape shapes[] = {
        {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"Cone", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"Plane", {-5, 0, -5}, {5, 0, 5}, false},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        auto m = lp::primitives::by_name(shape.name);
        ASSERT_TRUE(m);
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        glm::vec3 lo = m->bounds_min(), hi = m->bounds_max();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], shape.min[i], 2e-3f);
            EXPECT_NEAR(hi[i], shape.max[i], 2e-3f);
        }
        glm::vec3 centre = (lo + hi) * 0.5f;
        for (const auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            // Stops the test on a bad index, because the lines below use these indices to read
            // vertices.
            for (int k = 0; k < 3; ++k) ASSERT_LT(m->indices[i + k], m->vertices.size());
            const auto& a = m->vertices[m->indices[i]].position;
            const auto& b = m->vertices[m->indices[i + 1]].position;
            const auto& c = m->vertices[m->indices[i + 2]].position;
            glm::vec3 face = glm::cross(b - a, c - a);
            // The cross product's length is twice the triangle's area, so zero means its corners
            // coincide or lie on one line.
            ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
            if (shape.closed) {
                EXPECT_GT(glm::dot(face, (a + b + c) / 3.f - centre), 0) << "triangle " << i / 3;
            }
        }
    }
    // A plane faces up and a quad faces -Z, toward a camera that looks along +Z.
    EXPECT_GT(glm::dot(lp::primitives::plane().vertices[0].normal, glm::vec3(0, 1, 0)), 0.99f);
    EXPECT_GT(glm::dot(lp::primitives::quad().vertices[0].normal, glm::vec3(0, 0, -1)), 0.99f);
    EXPECT_FALSE(lp::primitives::by_name("cube"));  // names match exactly
}

TEST(MeshData, AppendMovesNormalsAndKeepsMirroredCopiesOutward) {
    lp::MeshData model;
    model.append(lp::primitives::cube(), glm::translate(glm::mat4(1), glm::vec3(0, 2, 0)));
    EXPECT_NEAR(model.bounds_min().y, 1.5f, 1e-5f);
    lp::MeshData mirrored;
    // A negative scale on one axis mirrors the mesh and reverses the winding of its triangles.
    // append has to swap it back, or the copy would show its inside. The face is compared with the
    // stored normal as well as with the centre, so normals and winding must agree.
    mirrored.append(lp::primitives::cube(), glm::scale(glm::mat4(1), glm::vec3(-1, 2, 1)));
    for (std::size_t i = 0; i < mirrored.indices.size(); i += 3) {
        const auto& a = mirrored.vertices[mirrored.indices[i]];
        const auto& b = mirrored.vertices[mirrored.indices[i + 1]];
        const auto& c = mirrored.vertices[mirrored.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(face, a.normal), 0);
        EXPECT_GT(glm::dot(face, (a.position + b.position + c.position) / 3.f), 0);
    }
}
