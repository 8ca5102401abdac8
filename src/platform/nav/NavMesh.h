#pragma once
// The walkable surface of a level, built with Recast from world-space triangles and
// cached on disk by content hash (see NavCache). Triangles may wind either way: a
// surface counts by its slope, so a floor authored upside down is still floor.
// A mesh that cannot be built leaves the NavMesh empty (valid() false) with a log
// line; agents on an empty mesh are simply off the mesh.
#include "platform/nav/NavBuildSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace lp {

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the current mesh. A crowd made over the old mesh must be gone first.
    bool build(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris,
               const NavBuildSettings& settings = {});
    void clear();

    bool valid() const { return mesh_ != nullptr; }
    bool loaded_from_cache() const { return from_cache_; }
    const NavBuildSettings& settings() const { return settings_; }
    int polygon_count() const;

    // The nearest point on the mesh within a box of the given half size, if any.
    std::optional<glm::vec3> nearest_point(const glm::vec3& p, const glm::vec3& half_extents) const;
    // Triangles of the walkable surface (three points each), for a debug view.
    std::vector<glm::vec3> debug_triangles() const;

    dtNavMesh* detour() const { return mesh_; }

private:
    bool adopt(unsigned char* data, int size); // takes ownership of Detour-allocated data

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    NavBuildSettings settings_;
    bool from_cache_ = false;
};

} // namespace lp
