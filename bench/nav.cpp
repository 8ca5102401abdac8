// Navigation: building the mesh of a 200 x 200 m ground with 30 stalls on it, cold
// and from the cache, and one crowd update of 200 agents crossing it.
#include "platform/core/Log.h"
#include "platform/nav/NavCache.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct Level {
    std::vector<glm::vec3> verts;
    std::vector<std::uint32_t> tris;
};

Level market() {
    Level l;
    l.verts = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
    l.tris = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 30; ++i) {
        const float cx = float((i % 6) * 30 - 75), cz = float((i / 6) * 35 - 70);
        const glm::vec3 lo{cx - 4, 0, cz - 3}, hi{cx + 4, 2.5f, cz + 3};
        const auto b = std::uint32_t(l.verts.size());
        for (int k = 0; k < 8; ++k) l.verts.push_back({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
        const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) l.tris.insert(l.tris.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
    }
    return l;
}

void private_cache() {
    static const std::string dir = (std::filesystem::temp_directory_path() / "lampion-bench-nav").string();
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    lp::log::set_console(false);
}

void BM_NavBuildCold(benchmark::State& state) {
    private_cache();
    const Level l = market();
    const auto file = lp::NavCache::path_for(lp::NavCache::hash(l.verts, l.tris, {}));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        lp::NavMesh mesh;
        state.ResumeTiming();
        mesh.build(l.verts, l.tris);
        benchmark::DoNotOptimize(mesh.polygon_count());
        if (mesh.loaded_from_cache()) state.SkipWithError("expected a cold build");
    }
}
BENCHMARK(BM_NavBuildCold)->Unit(benchmark::kMillisecond);

void BM_NavBuildCached(benchmark::State& state) {
    private_cache();
    const Level l = market();
    lp::NavMesh warm;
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
    auto rnd = [&] { return float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * 180.0f - 90.0f; };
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
        if (++frame % 600 == 0) {
            state.PauseTiming();
            for (auto id : agents) crowd.set_destination(id, {rnd(), 0, rnd()});
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NavCrowdUpdate200)->Unit(benchmark::kMicrosecond);

} // namespace
