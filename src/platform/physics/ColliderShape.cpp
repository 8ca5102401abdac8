/*
 * Turns a collider description into a Bullet shape and answers simple geometric questions about it
 * from the sizes kept alongside. The constructor may replace a mesh by a box, so kind_ can differ
 * from the kind asked for, and contains, distance_outside and thinness go by kind_. For a mesh,
 * the Bullet objects point into vectors owned here, which must stay unchanged as long as the shape
 * lives.
 */
#include "platform/physics/ColliderShape.h"

#include "platform/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace lp {

namespace {

float checked_size(float v, const char* what, std::uint64_t owner) {
    if (std::isfinite(v) && v >= ColliderShape::min_size) return v;
    log::warn("physics: collider of entity {} has a bad {} ({}); using {}", owner, what, v,
              ColliderShape::min_size);
    return ColliderShape::min_size;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

ColliderShape::ColliderShape(const ColliderDesc& desc, bool dynamic) : kind_(desc.kind) {
    if (kind_ == ColliderKind::mesh && dynamic) {
        // A moving triangle soup has no volume to weigh or tumble; the body gets a
        // box around the mesh instead.
        log::warn("physics: entity {} has a mesh collider on a moving body; using its bounding box", desc.owner);
        // With no finite vertex both corners stay at zero, and the size check below then yields a
        // box of minimum size. The first flag keeps that zero start from pulling the origin into
        // the bounds of a mesh that lies elsewhere.
        glm::vec3 lo(0.0f), hi(0.0f);
        bool first = true;
        for (const auto& v : desc.mesh_vertices) {
            if (!finite(v)) continue;
            lo = first ? v : glm::min(lo, v);
            hi = first ? v : glm::max(hi, v);
            first = false;
        }
        kind_ = ColliderKind::box;
        half_extents_ = (hi - lo) * 0.5f;
    } else {
        half_extents_ = desc.half_extents;
    }

    switch (kind_) {
    case ColliderKind::box: {
        // The bounding box of a flat mesh has a zero half extent on one axis, which is raised to
        // 0.001 here.
        half_extents_ = {checked_size(half_extents_.x, "box size", desc.owner),
                         checked_size(half_extents_.y, "box size", desc.owner),
                         checked_size(half_extents_.z, "box size", desc.owner)};
        auto box = std::make_unique<btBoxShape>(btVector3(half_extents_.x, half_extents_.y, half_extents_.z));
        // The margin lives inside a box; keep it below the box's own thickness.
        box->setMargin(std::min(0.04f, std::min({half_extents_.x, half_extents_.y, half_extents_.z}) * 0.5f));
        shape_ = std::move(box);
        break;
    }
    case ColliderKind::sphere:
        radius_ = checked_size(desc.radius, "sphere radius", desc.owner);
        shape_ = std::make_unique<btSphereShape>(radius_);
        break;
    case ColliderKind::capsule: {
        radius_ = checked_size(desc.radius, "capsule radius", desc.owner);
        float height = checked_size(desc.height, "capsule height", desc.owner);
        // A capsule shorter than its two caps is a sphere.
        half_segment_ = std::max(0.0f, height * 0.5f - radius_);
        // Bullet takes the distance between the cap centres, not the full length: radius 0.5 and
        // height 2 leave a half segment of 0.5, so 1 is passed.
        shape_ = std::make_unique<btCapsuleShape>(radius_, half_segment_ * 2.0f);
        break;
    }
    case ColliderKind::mesh: {
        mesh_vertices_.reserve(desc.mesh_vertices.size() * 3);
        for (const auto& v : desc.mesh_vertices) {
            // A vertex that is not finite is replaced rather than removed, since removing it would
            // shift the indices of the vertices after it.
            glm::vec3 c = finite(v) ? v : glm::vec3(0.0f);
            mesh_vertices_.insert(mesh_vertices_.end(), {c.x, c.y, c.z});
        }
        const auto nv = desc.mesh_vertices.size();
        std::size_t bad = 0;
        // An incomplete triangle at the end is ignored: with 7 indices, triangles start at 0 and 3
        // and the last index is unused.
        for (std::size_t t = 0; t + 2 < desc.mesh_indices.size(); t += 3) {
            const auto a = desc.mesh_indices[t], b = desc.mesh_indices[t + 1], c = desc.mesh_indices[t + 2];
            if (a >= nv || b >= nv || c >= nv) {
                ++bad;
                continue;
            }
            mesh_indices_.insert(mesh_indices_.end(), {int(a), int(b), int(c)});
        }
        if (bad) log::warn("physics: mesh collider of entity {} drops {} triangles with bad indices", desc.owner, bad);
        if (mesh_indices_.empty()) {
            // Nothing to collide with: a tiny box keeps the collider valid.
            log::warn("physics: mesh collider of entity {} has no triangles; using a tiny box", desc.owner);
            // The kind changes along with the shape, so that the queries below use the box sizes.
            kind_ = ColliderKind::box;
            half_extents_ = glm::vec3(min_size);
            shape_ = std::make_unique<btBoxShape>(btVector3(min_size, min_size, min_size));
            break;
        }
        // Bullet keeps these pointers instead of copying the arrays, so both vectors must be
        // filled before this point and never resized after it. Counts are in triangles and
        // vertices, strides in bytes.
        mesh_data_ = std::make_unique<btTriangleIndexVertexArray>(
            int(mesh_indices_.size() / 3), mesh_indices_.data(), int(3 * sizeof(int)),
            int(mesh_vertices_.size() / 3), mesh_vertices_.data(), int(3 * sizeof(float)));
        shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_data_.get(), true);
        break;
    }
    }
}

// Defined here because the unique_ptr members need the complete Bullet types. Members are
// destroyed in reverse order of declaration, so the shape goes before the mesh data it uses, and
// that before the arrays.
ColliderShape::~ColliderShape() = default;

bool ColliderShape::contains(const glm::vec3& p) const {
    switch (kind_) {
    case ColliderKind::box: {
        return std::abs(p.x) < half_extents_.x && std::abs(p.y) < half_extents_.y && std::abs(p.z) < half_extents_.z;
    }
    case ColliderKind::sphere:
        return glm::length(p) < radius_;
    case ColliderKind::capsule: {
        // The nearest point on the line between the cap centres. With a half segment of 0.5, a
        // point at y 0.8 is measured from y 0.5, and one at y 0.2 from its own height.
        const glm::vec3 on_axis(0.0f, std::clamp(p.y, -half_segment_, half_segment_), 0.0f);
        return glm::length(p - on_axis) < radius_;
    }
    case ColliderKind::mesh:
        return false; // an open surface has no inside
    }
    return false;
}

float ColliderShape::distance_outside(const glm::vec3& p) const {
    switch (kind_) {
    // Axes on which the point is within the box are cut to zero, so only the overshoot counts:
    // half extents of 1 and the point (4, 0, 5) leave (3, 0, 4), a distance of 5.
    case ColliderKind::box: return glm::length(glm::max(glm::abs(p) - half_extents_, glm::vec3(0.0f)));
    case ColliderKind::sphere: return std::max(0.0f, glm::length(p) - radius_);
    case ColliderKind::capsule: {
        const glm::vec3 on_axis(0.0f, std::clamp(p.y, -half_segment_, half_segment_), 0.0f);
        return std::max(0.0f, glm::length(p - on_axis) - radius_);
    }
    case ColliderKind::mesh: return -1.0f;
    }
    return -1.0f;
}

float ColliderShape::thinness() const {
    switch (kind_) {
    case ColliderKind::box: return std::min({half_extents_.x, half_extents_.y, half_extents_.z});
    case ColliderKind::sphere:
    // The segment only adds length between the caps, so the radius is also a capsule's smallest
    // half extent.
    case ColliderKind::capsule: return radius_;
    case ColliderKind::mesh: return 0.0f;
    }
    return 0.0f;
}

} // namespace lp
