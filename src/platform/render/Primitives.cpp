/*
 * Builds the stock shapes from a few shared pieces: add_quad for flat faces, stitch_grid for
 * curved sides, add_disc for caps. Each shape lays down white vertices with outward normals, adds
 * triangles in a convenient order and finishes with orient_outwards, which needs those normals to
 * be right. Curved sides repeat their first column at the end, at the same angle but with u = 1,
 * so a texture does not run backwards across the seam.
 */
#include "platform/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace lp::primitives {
namespace {

constexpr float kPi = glm::pi<float>();

// a to d go round the rim, with uv from (0, 0) at a to (1, 1) at c; the two triangles share the
// diagonal from a to c. No vertex is shared with another quad, so edges between quads stay sharp.
void add_quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}, glm::vec4(1)});
    m.vertices.push_back({b, n, {1, 0}, glm::vec4(1)});
    m.vertices.push_back({c, n, {1, 1}, glm::vec4(1)});
    m.vertices.push_back({d, n, {0, 1}, glm::vec4(1)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Every generator lists corners in whatever order is natural and lets this pass turn
// each triangle so its face normal agrees with the vertex normals (outwards).
void orient_outwards(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A negative dot product means the face points against its normals; swapping two corners
        // flips it. Zero-area triangles give 0 and stay as they are.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A grid of (segments + 1) x (rows + 1) vertices, stitched into quads.
void stitch_grid(MeshData& m, std::uint32_t base, int segments, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 lie side by side on one row, i2 and i3 on the next. With 8 segments, r = 1
            // and s = 2 give 11, 12, 20 and 21.
            std::uint32_t i0 = base + std::uint32_t(r * (segments + 1) + s);
            std::uint32_t i1 = i0 + 1;
            std::uint32_t i2 = i0 + std::uint32_t(segments + 1);
            std::uint32_t i3 = i2 + 1;
            // Skip the zero-area triangles at the poles.
            if (m.vertices[i0].position != m.vertices[i1].position)
                m.indices.insert(m.indices.end(), {i0, i1, i3});
            if (m.vertices[i2].position != m.vertices[i3].position)
                m.indices.insert(m.indices.end(), {i0, i3, i2});
        }
}

// Rings from the top pole to the bottom pole; the upper half is lifted by `half_gap`
// and the lower half lowered by it (0 for a sphere, the straight part for a capsule).
MeshData rounded(int segments, int rings, float radius, float half_gap) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // An even count puts ring rings / 2 on the equator, where the halves part: 5 becomes 6, with
    // the equator at ring 3.
    if (rings % 2) ++rings;
    MeshData m;
    float total = 2 * radius + 2 * half_gap;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * float(r) / float(rings);  // 0 at the top
        float y = std::cos(phi), ring = std::sin(phi);
        float lift = r < rings / 2 ? half_gap : r > rings / 2 ? -half_gap : 0.f;
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * kPi * float(s) / float(segments);
            glm::vec3 n{ring * std::cos(theta), y, ring * std::sin(theta)};
            // sin(pi) in floats is not quite 0; the exact pole makes its vertices coincide, which
            // the equality test in stitch_grid needs.
            if (r == 0 || r == rings) n = {0, y, 0};
            glm::vec3 p = n * radius + glm::vec3(0, lift, 0);
            m.vertices.push_back({p, glm::normalize(n), {float(s) / float(segments), (p.y + total / 2) / total},
                                  glm::vec4(1)});
        }
        if (r == rings / 2 && half_gap > 0) {
            // The capsule's equator is doubled: one ring up, one down, and the straight
            // wall between them.
            for (int s = 0; s <= segments; ++s) {
                // The vector grows with each push, so this fixed distance from the end reads the
                // ring just added from s = 0 onwards.
                Vertex v = m.vertices[m.vertices.size() - std::size_t(segments + 1)];
                v.position.y = -half_gap;
                v.uv.y = (v.position.y + total / 2) / total;
                m.vertices.push_back(v);
            }
            for (int s = 0; s <= segments; ++s) {
                // The first equator ring now starts two rings from the end; it is raised to the
                // top of the wall.
                auto& up = m.vertices[m.vertices.size() - 2 * std::size_t(segments + 1) + std::size_t(s)];
                up.position.y = half_gap;
                up.uv.y = (half_gap + total / 2) / total;
            }
        }
    }
    int rows = rings + (half_gap > 0 ? 1 : 0);
    stitch_grid(m, 0, segments, rows);
    orient_outwards(m);
    return m;
}

// A fan around a centre vertex. The rim has its own vertices with normals straight up or down,
// apart from the side's, so the cap's edge shades sharply.
void add_disc(MeshData& m, int segments, float radius, float y, float ny) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}, glm::vec4(1)});
    for (int s = 0; s <= segments; ++s) {
        float t = 2 * kPi * float(s) / float(segments);
        float c = std::cos(t), sn = std::sin(t);
        m.vertices.push_back({{c * radius, y, sn * radius}, {0, ny, 0}, {0.5f + c * 0.5f, 0.5f + sn * 0.5f}, glm::vec4(1)});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + std::uint32_t(s), centre + 2 + std::uint32_t(s)});
}

} // namespace

MeshData cube() {
    MeshData m;
    const float h = 0.5f;
    add_quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    add_quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    add_quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    add_quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    add_quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    add_quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    orient_outwards(m);
    return m;
}

MeshData sphere(int segments, int rings) { return rounded(segments, rings, 0.5f, 0.f); }

MeshData capsule(int segments, int rings) { return rounded(segments, rings, 0.5f, 0.5f); }

// Two units tall and one wide, centred on the origin.
MeshData cylinder(int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    for (int row = 0; row <= 1; ++row) {
        float y = row == 0 ? 1.f : -1.f;
        for (int s = 0; s <= segments; ++s) {
            float t = 2 * kPi * float(s) / float(segments);
            glm::vec3 n{std::cos(t), 0, std::sin(t)};
            m.vertices.push_back({n * 0.5f + glm::vec3(0, y, 0), n, {float(s) / float(segments), 1.f - float(row)},
                                  glm::vec4(1)});
        }
    }
    stitch_grid(m, 0, segments, 1);
    add_disc(m, segments, 0.5f, 1.f, 1.f);
    add_disc(m, segments, 0.5f, -1.f, -1.f);
    orient_outwards(m);
    return m;
}

MeshData cone(int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    const float radius = 0.5f, height = 1.f;
    // The side's normals lean up by the slope so the light falls as on a real cone.
    float slope = radius / height;
    for (int row = 0; row <= 1; ++row) {
        for (int s = 0; s <= segments; ++s) {
            // The tip is one point but has a vertex per segment, turned half a step so its normal
            // matches the middle of its side face. With 8 segments the tip normals sit at 22.5
            // degrees, 67.5 and so on.
            float t = 2 * kPi * (float(s) + (row == 0 ? 0.5f : 0.f)) / float(segments);
            glm::vec3 n = glm::normalize(glm::vec3(std::cos(t), slope, std::sin(t)));
            glm::vec3 p = row == 0 ? glm::vec3(0, height, 0) : glm::vec3(std::cos(t) * radius, 0, std::sin(t) * radius);
            m.vertices.push_back({p, n, {float(s) / float(segments), 1.f - float(row)}, glm::vec4(1)});
        }
    }
    for (int s = 0; s < segments; ++s) {
        auto tip = std::uint32_t(s);
        // The base row starts after the segments + 1 tip vertices: with 8 segments, side 3 joins
        // 3, 12 and 13.
        auto b0 = std::uint32_t(segments + 1 + s);
        m.indices.insert(m.indices.end(), {tip, b0, b0 + 1});
    }
    add_disc(m, segments, radius, 0.f, -1.f);
    orient_outwards(m);
    return m;
}

// Ten units square, facing up.
MeshData plane() {
    MeshData m;
    const float h = 5.f;
    add_quad(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
    orient_outwards(m);
    return m;
}

// Faces -Z, so a camera looking down +Z sees its front.
MeshData quad() {
    MeshData m;
    const float h = 0.5f;
    add_quad(m, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
    orient_outwards(m);
    return m;
}

// Names match exactly, case included; anything else gives nullopt.
std::optional<MeshData> by_name(std::string_view name) {
    if (name == "Cube") return cube();
    if (name == "Sphere") return sphere();
    if (name == "Capsule") return capsule();
    if (name == "Cylinder") return cylinder();
    if (name == "Cone") return cone();
    if (name == "Plane") return plane();
    if (name == "Quad") return quad();
    return std::nullopt;
}

} // namespace lp::primitives
