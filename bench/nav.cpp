// Navigation: building the mesh of a 200 x 200 m ground with 30 stalls on it, cold
// and from the cache, and one crowd update of 200 agents crossing it (bare, and as
// NavAgent components moving their entities); the mesh of the Game scene, cold and
// cached.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCache.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Primitives.h"
#include "platform/scene3d/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct Level {
    std::vector<glm::vec3> verts;
    std::vector<std::uint32_t> tris;
};

// Builds the level as plain triangles: 2 for the ground and 12 for each of 30 stalls, 362 in all,
// over 244 vertices. It has no random part, so every call gives the same cache hash.
Level market() {
    Level l;
    l.verts = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
    // Wound so that both ground triangles have their normal along +y; the reverse order would make
    // the ground face down.
    l.tris = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 30; ++i) {
        // Six columns 30 m apart and five rows 35 m apart, by integer division. Stall 7 is column
        // 1, row 1, so its centre is x = -45, z = -35.
        const float cx = float((i % 6) * 30 - 75), cz = float((i / 6) * 35 - 70);
        const glm::vec3 lo{cx - 4, 0, cz - 3}, hi{cx + 4, 2.5f, cz + 3};
        // Index of this stall's first corner, taken before the corners are added; the face indices
        // below are relative to it.
        const auto b = std::uint32_t(l.verts.size());
        // The bits of k choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. k = 5 is high x,
        // low y, high z. The face table relies on this numbering.
        for (int k = 0; k < 8; ++k) l.verts.push_back({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
        const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        // Splits each four-sided face into two triangles along the diagonal from its first to its
        // third corner.
        for (const auto& f : faces) l.tris.insert(l.tris.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
    }
    return l;
}

// Sends data files kept under XDG_DATA_HOME to a temporary folder instead of the user's own. It
// has to run before a cache path is asked for or a mesh is built. The folder is not emptied here,
// so cached meshes can survive from one run to the next.
void private_cache() {
    static const std::string dir = (std::filesystem::temp_directory_path() / "lampion-bench-nav").string();
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    lp::log::set_console(false);
}

void BM_NavBuildCold(benchmark::State& state) {
    private_cache();
    const Level l = market();
    // The hash must cover the same input as the build below, default settings included, or the
    // file removed would not be the one the build looks for.
    const auto file = lp::NavCache::path_for(lp::NavCache::hash(l.verts, l.tris, {}));
    for (auto _ : state) {
        state.PauseTiming();
        // Repeated in every iteration because a build can leave a cache file for the next one.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove(file);
        lp::NavMesh mesh;
        state.ResumeTiming();
        mesh.build(l.verts, l.tris);
        benchmark::DoNotOptimize(mesh.polygon_count());
        // Guards the measurement: a build served from the cache would report a far too small time.
        if (mesh.loaded_from_cache()) state.SkipWithError("expected a cold build");
    }
}
BENCHMARK(BM_NavBuildCold)->Unit(benchmark::kMillisecond);

void BM_NavBuildCached(benchmark::State& state) {
    private_cache();
    const Level l = market();
    lp::NavMesh warm;
    // Fills the cache if needed, so this benchmark does not depend on the cold one having run
    // first.
    warm.build(l.verts, l.tris);
    for (auto _ : state) {
        lp::NavMesh mesh;
        mesh.build(l.verts, l.tris);
        if (!mesh.loaded_from_cache()) state.SkipWithError("expected the cache");
    }
}
BENCHMARK(BM_NavBuildCached)->Unit(benchmark::kMillisecond);

void BM_NavCrowdUpdate200(benchmark::State& state) {
    private_cache();
    const Level l = market();
    lp::NavMesh mesh;
    mesh.build(l.verts, l.tris);
    lp::NavCrowd crowd(mesh);
    std::vector<lp::NavAgentId> agents;
    std::uint32_t seed = 12345;
    // A repeatable generator: the seed wraps modulo 2^32, its top 24 bits become a fraction from 0
    // to 1, and that is scaled to -90..90, inside the ground's 100 m edges. A fraction of 0.75
    // gives 45. Braced arguments are evaluated left to right, so x is drawn before z.
    auto rnd = [&] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * 180.0f - 90.0f; };
    // Draws again until 200 agents stand on the mesh, so rejected spots do not lower the count.
    while (agents.size() < 200) {
        auto id = crowd.add_agent({rnd(), 0, rnd()});
        if (!crowd.on_mesh(id)) { // landed inside a stall
            crowd.remove_agent(id);
            continue;
        }
        crowd.set_destination(id, {rnd(), 0, rnd()});
        agents.push_back(id);
    }
    // Walk a while first so the crowd is spread out and meeting, not all starting.
    for (int i = 0; i < 120; ++i) crowd.update(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        crowd.update(1.0f / 60.0f);
        // Every 600 updates, 10 simulated seconds, the agents get new destinations, so that the
        // crowd does not end up measured standing still. Choosing them is not timed.
        if (++frame % 600 == 0) {
            state.PauseTiming();
            for (auto id : agents) crowd.set_destination(id, {rnd(), 0, rnd()});
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NavCrowdUpdate200)->Unit(benchmark::kMicrosecond);

// The same market as walkable box colliders, walked by 200 NavAgent components.
void BM_NavAgents200(benchmark::State& state) {
    private_cache();
    lp::Engine engine;
    lp::Scene& scene = engine.scene();
    auto block = [&](glm::vec3 pos, glm::vec3 size) {
        lp::Entity* e = scene.create_entity("Block");
        e->set_position(pos);
        auto* b = e->add<lp::BoxCollider>();
        b->size = size;
        b->walkable = true;
    };
    block({0, -0.5f, 0}, {200, 1, 200});
    // Same stalls as market(), given by centre and full size: a centre at y = 1.25 with height 2.5
    // stands on the ground and reaches 2.5 m.
    for (int i = 0; i < 30; ++i) block({float((i % 6) * 30 - 75), 1.25f, float((i / 6) * 35 - 70)}, {8, 2.5f, 6});
    lp::NavSystem& nav = *engine.subsystem<lp::NavSystem>();
    // Needed before the agents are added, since on_mesh is asked right after each add.
    nav.rebuild();
    std::uint32_t seed = 777;
    auto rnd = [&] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * 180.0f - 90.0f; };
    std::vector<lp::NavAgent*> agents;
    while (agents.size() < 200) {
        lp::Entity* e = scene.create_entity("Walker");
        e->set_position({rnd(), 0, rnd()});
        auto* a = e->add<lp::NavAgent>();
        if (!a->on_mesh()) {
            e->destroy();
            continue;
        }
        a->set_destination({rnd(), 0, rnd()});
        agents.push_back(a);
    }
    engine.frame(0);  // clears the ones that landed inside a stall
    // Only the navigation system is stepped, here and in the timed loop, so the rest of an engine
    // frame stays out of the figure.
    for (int i = 0; i < 120; ++i) nav.update(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        nav.update(1.0f / 60.0f);
        if (++frame % 600 == 0) {
            state.PauseTiming();
            for (auto* a : agents) a->set_destination({rnd(), 0, rnd()});
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NavAgents200)->Unit(benchmark::kMicrosecond);

// The Game scene's walkable colliders; while it has none yet, the ground and stalls
// its mesh renderers draw stand in for them.
Level game_scene() {
    private_cache();
    Level l;
    lp::Engine engine;
    lp::LoadErrors errors;
    // A failed load returns an empty level; callers must test tris before using it.
    if (!engine.load_scene_now("Game", errors)) return l;
    lp::NavSystem::gather(engine.scene(), l.verts, l.tris);
    if (!l.tris.empty()) return l;
    for (auto* r : engine.scene().find_all<lp::MeshRenderer>()) {
        auto mesh = lp::primitives::by_name(r->mesh);
        // Renderers whose mesh name is not a known primitive are left out.
        if (!mesh) continue;
        // Each mesh numbers its vertices from 0, so its indices are shifted by the count gathered
        // so far. After 24 vertices, index 3 becomes 27.
        const auto base = std::uint32_t(l.verts.size());
        const glm::mat4& m = r->entity().world_matrix();
        // w = 1 makes the entity's translation apply as well as its rotation and scale.
        for (const auto& v : mesh->vertices) l.verts.push_back(glm::vec3(m * glm::vec4(v.position, 1.0f)));
        for (auto i : mesh->indices) l.tris.push_back(base + i);
    }
    return l;
}

void BM_NavBuildGameCold(benchmark::State& state) {
    const Level l = game_scene();
    if (l.tris.empty()) return state.SkipWithError("the Game scene did not load");
    const auto file = lp::NavCache::path_for(lp::NavCache::hash(l.verts, l.tris, {}));
    for (auto _ : state) {
        state.PauseTiming();
        // As in the market benchmark, each iteration must find no cached mesh; the removal is not
        // timed.
        std::filesystem::remove(file);
        lp::NavMesh mesh;
        state.ResumeTiming();
        mesh.build(l.verts, l.tris);
        benchmark::DoNotOptimize(mesh.polygon_count());
    }
    state.counters["triangles"] = double(l.tris.size() / 3);
}
BENCHMARK(BM_NavBuildGameCold)->Unit(benchmark::kMillisecond);

void BM_NavBuildGameCached(benchmark::State& state) {
    const Level l = game_scene();
    if (l.tris.empty()) return state.SkipWithError("the Game scene did not load");
    lp::NavMesh warm;
    warm.build(l.verts, l.tris);
    for (auto _ : state) {
        lp::NavMesh mesh;
        mesh.build(l.verts, l.tris);
        // A miss here would mean that a full build was timed instead of a load.
        if (!mesh.loaded_from_cache()) state.SkipWithError("expected the cache");
    }
    state.counters["polygons"] = double(warm.polygon_count());
}
BENCHMARK(BM_NavBuildGameCached)->Unit(benchmark::kMillisecond);

} // namespace
