/*
 * Turns level triangles into a single-tile Detour navigation mesh and answers nearest-point and
 * debug queries on it. A build checks its input, looks in the cache under a hash of geometry and
 * settings, and runs the Recast pipeline only when no usable data comes back. Either way the tile
 * data passes through one adopting step, which hands the buffer to the mesh and creates the query
 * object. Every build starts by clearing, so a failed one leaves no mesh rather than the previous
 * one.
 */
#include "platform/nav/NavMesh.h"

#include "platform/core/Log.h"
#include "platform/nav/NavCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lp {

namespace {

// Must not be 0: Detour's default filter rejects polygons that have no flag set.
constexpr unsigned short walk_flag = 1;

// Recast's own progress messages go to our log; only its warnings and errors matter.
class BuildLog : public rcContext {
public:
    BuildLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) log::error("navigation: {}", msg);
        else if (category == RC_LOG_WARNING) log::warn("navigation: {}", msg);
    }
};

// Frees a Recast object when the scope ends, so each early return in build_data() releases what
// was allocated so far. Null is allowed, for failed allocations.
template <class T, void (*Free)(T*)> struct Owned {
    T* p = nullptr;
    ~Owned() {
        if (p) Free(p);
    }
};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The full Recast pipeline for one solo tile. Returns Detour tile data (dtAlloc'ed).
unsigned char* build_data(const std::vector<glm::vec3>& verts, const std::vector<int>& tris,
                          const NavBuildSettings& s, int& size) {
    // The caller has already ensured at least one vertex, indices in range and positive cell
    // sizes; the divisions and verts[0] below depend on it.
    BuildLog ctx;
    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    // Height and radius round up and climb rounds down, so the grid never credits the walker with
    // more than it can do. With cells 0.3 wide and 0.2 high, height 1.9 gives 10 cells, climb 0.5
    // gives 2 and radius 0.5 gives 2.
    cfg.walkableHeight = int(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agent_climb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agent_radius / cfg.cs));
    // Converts 12 world units into cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells, so they shrink with the cell size: at 0.25, 64 cells are 4
    // square units and the 400 of the merge limit are 25.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // The most corners Detour accepts in a polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float* vp = &verts[0].x;
    const int nv = int(verts.size()), nt = int(tris.size() / 3);
    rcCalcBounds(vp, nv, cfg.bmin, cfg.bmax);
    // Recast puts a floor on the top of the voxel that holds it, up to one cell
    // height above the real surface. Starting the grid half a cell lower and lowering
    // the result by half a cell rounds every floor to the nearest cell instead:
    // floors a whole number of cells above the lowest one (level ground, round-height
    // platforms) come out exact, any other within half a cell.
    const float lift = 0.5f * cfg.ch;
    // With cells 0.2 high and the lowest floor at 0, the grid starts at -0.1. That floor lands in
    // the first voxel, whose top is 0.1, and comes out at 0 after lowering. A floor at 0.25 gets
    // top 0.3 and comes out at 0.2.
    cfg.bmin[1] -= lift;
    // Room above the highest floor for the walker to stand.
    cfg.bmax[1] += s.agent_height;
    // Needs the final bounds, but reads only x and z, so the vertical shifts do not change the
    // grid's width and height.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;

    // Walkable by slope whatever the winding.
    std::vector<unsigned char> areas(std::size_t(nt), RC_NULL_AREA);
    // The limit as the upward part of a unit normal: 45 degrees gives about 0.707. A slope exactly
    // at the limit does not count as walkable.
    const float min_up = std::cos(glm::radians(s.agent_max_slope));
    for (int t = 0; t < nt; ++t) {
        const glm::vec3 &a = verts[tris[3 * t]], &b = verts[tris[3 * t + 1]], &c = verts[tris[3 * t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length test keeps degenerate triangles from dividing by zero; they stay unwalkable.
        // The absolute value makes a floor with a normal of (0,-1,0) as good as one facing up.
        if (len > 1e-12f && std::abs(n.y) / len > min_up) areas[t] = RC_WALKABLE_AREA;
    }
    // Unwalkable triangles are rasterized too, because walls and steep slopes must block headroom
    // and passage.
    if (!rcRasterizeTriangles(&ctx, vp, nv, tris.data(), areas.data(), nt, *solid.p, cfg.walkableClimb))
        return nullptr;
    // The order counts. First low obstacles within climb height, such as kerbs, become walkable;
    // then spans beside too deep a drop and spans without headroom are taken away. Run last, the
    // first filter could give back what the others removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    // Keeps only the spans still walkable, so the filters must have run by now.
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p))
        return nullptr;
    // Pulls the surface back from walls and edges by the walker's radius, so paths can treat the
    // walker as a point. Regions must be built from the shrunken area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return nullptr;
    // rcBuildRegions grows its regions from this field and cannot do without it.
    if (!rcBuildDistanceField(&ctx, *chf.p)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
    if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) return nullptr;
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) return nullptr;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.p))
        return nullptr;
    // Tested here because Detour would refuse an empty mesh as well, and the message further down
    // would then blame its size.
    if (pmesh.p->npolys == 0) {
        log::error("navigation: the level has no walkable surface for this walker");
        return nullptr;
    }
    // Recast leaves the flags at 0, and without this step queries would find nothing to stand on.
    for (int i = 0; i < pmesh.p->npolys; ++i)
        pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? walk_flag : 0;
    pmesh.p->bmin[1] -= lift; // polygon corners are stored relative to bmin
    pmesh.p->bmax[1] -= lift;
    // Detail vertices hold absolute heights, so moving bmin does not reach them and each is
    // lowered by itself.
    for (int i = 0; i < dmesh.p->nverts; ++i) dmesh.p->verts[i * 3 + 1] -= lift;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_climb;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Lets box searches such as findNearestPoly skip most polygons instead of testing them one
    // after another.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    // Fails above all when the vertices no longer fit the 16-bit indices of the polygons.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        log::error("navigation: the walkable surface is too large or too detailed for one mesh ({} vertices)",
                   pmesh.p->nverts);
        return nullptr;
    }
    return data;
}

} // namespace

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() { clear(); }

void NavMesh::clear() {
    // The query holds a pointer to the mesh, so it goes first. Pointers are nulled, which makes
    // repeated calls harmless.
    if (query_) dtFreeNavMeshQuery(query_);
    if (mesh_) dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    from_cache_ = false;
}

// Takes over data whatever the outcome: the caller must not touch or free it afterwards. Expects a
// cleared object, since mesh_ and query_ are overwritten.
bool NavMesh::adopt(unsigned char* data, int size) {
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || size < int(sizeof(dtMeshHeader)) || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data); // a refused tile stays ours to free
        clear();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, 2048))) {
        // The mesh owns the tile by now, so freeing the mesh also frees data; a dtFree here would
        // free it twice.
        clear();
        return false;
    }
    return true;
}

bool NavMesh::build(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris,
                    const NavBuildSettings& settings) {
    clear();
    settings_ = settings;
    // The finite test is needed as well, since NaN compares false with everything. Climb is
    // checked apart because 0 is allowed for it.
    auto bad_setting = [](float v) { return !std::isfinite(v) || v <= 0.0f; };
    if (bad_setting(settings.agent_radius) || bad_setting(settings.agent_height) || bad_setting(settings.cell_size) ||
        bad_setting(settings.cell_height) || !std::isfinite(settings.agent_climb) || settings.agent_climb < 0 ||
        !std::isfinite(settings.agent_max_slope)) {
        log::error("navigation: bad build settings; no navigation mesh");
        return false;
    }
    if (verts.empty() || tris.size() < 3) {
        log::error("navigation: no geometry to build a navigation mesh from");
        return false;
    }
    if (!std::all_of(verts.begin(), verts.end(), [](const glm::vec3& v) { return finite(v); })) {
        log::error("navigation: level geometry has non-finite vertices; no navigation mesh");
        return false;
    }
    std::vector<int> indices;
    indices.reserve(tris.size());
    std::size_t dropped = 0;
    // One or two left-over indices at the end are ignored: 7 indices make two triangles.
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        if (tris[t] >= verts.size() || tris[t + 1] >= verts.size() || tris[t + 2] >= verts.size()) {
            // One bad triangle costs only itself; the build fails only if none is left.
            ++dropped;
            continue;
        }
        indices.insert(indices.end(), {int(tris[t]), int(tris[t + 1]), int(tris[t + 2])});
    }
    if (dropped) log::warn("navigation: {} triangles with bad vertex indices left out", dropped);
    if (indices.empty()) {
        log::error("navigation: no usable triangles; no navigation mesh");
        return false;
    }

    // Hashes the triangles as given, before bad ones were dropped. The same input still leads to
    // the same key, and changed settings lead to another.
    const std::uint64_t key = NavCache::hash(verts, tris, settings);
    if (auto cached = NavCache::load(key)) {
        // The mesh will release its tile with dtFree, so the vector's bytes must first move into a
        // dtAlloc buffer.
        auto* data = static_cast<unsigned char*>(dtAlloc(int(cached->size()), DT_ALLOC_PERM));
        std::memcpy(data, cached->data(), cached->size());
        // A refusal has already freed the buffer and cleared the object, so falling through to a
        // full build starts from nothing.
        if (adopt(data, int(cached->size()))) {
            // Set after adopting, because clear() resets it.
            from_cache_ = true;
            return true;
        }
        log::warn("navigation: cached mesh {} was refused; building again", NavCache::path_for(key));
    }

    int size = 0;
    unsigned char* data = build_data(verts, indices, settings, size);
    if (!data) {
        log::error("navigation: the navigation mesh could not be built; agents will stay off the mesh");
        return false;
    }
    NavCache::store(key, data, size); // before adopt: the mesh owns data afterwards
    if (!adopt(data, size)) {
        log::error("navigation: the built navigation mesh was refused");
        return false;
    }
    return true;
}

int NavMesh::polygon_count() const {
    if (!mesh_) return 0;
    // The build produces one tile, so tile 0 is the whole mesh. The cast selects Detour's const
    // getTile; the non-const overload is private.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// Gives nothing without a mesh, for a non-finite point, or when the box around p, twice
// half_extents in size, touches no polygon.
std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3& p, const glm::vec3& half_extents) const {
    if (!query_ || !finite(p)) return std::nullopt;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &half_extents.x, &filter, &ref, out)) || !ref)
        return std::nullopt;
    return glm::vec3(out[0], out[1], out[2]);
}

// Returns a flat list in which each three consecutive points form a triangle. It uses the detail
// mesh, so it shows the surface heights rather than the flat polygons.
std::vector<glm::vec3> NavMesh::debug_triangles() const {
    std::vector<glm::vec3> out;
    if (!mesh_) return out;
    const dtNavMesh* nav = mesh_;
    for (int t = 0; t < nav->getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // Four bytes per triangle: three vertex indices and one of edge flags, which is
                // not used here.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below the corner count mean polygon corners, the rest mean extra
                    // detail vertices. In a polygon with 4 corners, index 2 is its corner 2 and
                    // index 5 is detail vertex vertBase + 1.
                    const float* v = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

} // namespace lp
