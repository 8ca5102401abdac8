// Enemy fighters under load: N brawlers from the real template, all awake, chasing
// and attacking one player who runs in a circle on a wide walkable yard (brain,
// attack pacing, navigation crowd, sensors, animators and hit volumes all running).
// And the Game scene's frame while the arena's fighters are on the player.
#include "enemies/En_Musuh_Movement.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/Progress.h"
#include "platform/util/Random.h"
#include "player/KolvekDevKontrol3D.h"

#include "GameBench.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_EnemiesChasing(benchmark::State& state) {
    lp::log::set_console(false);
    auto store = lp::Store::open(":memory:");
    lp::set_progress(store.get());
    lp::Random::game().seed(3);
    {
        lp::Engine engine;
        lp::Entity* floor = engine.scene().create_entity("Floor");
        floor->set_tag("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0, the height at which the
        // player and the brawlers are placed.
        floor->set_position({0, -0.5f, 0});
        auto* box = floor->add<lp::BoxCollider>();
        box->size = {260, 1, 260};
        box->walkable = true;
        // The floor has to exist before this call, and the mesh before the brawlers that walk on
        // it are spawned.
        engine.subsystem<lp::NavSystem>()->rebuild();

        lp::Entity* player = engine.scene().create_entity("Player");
        player->set_tag("Player");
        player->add<lp::SphereCollider>()->radius = 0.4f;

        const int n = static_cast<int>(state.range(0));
        lp::Prefab brawler = lp::Prefab::named("Musuh_Brawler");
        if (!brawler) {
            state.SkipWithError("no Musuh_Brawler template");
            return;
        }
        std::vector<En_Musuh_Movement*> brains;
        for (int i = 0; i < n; ++i) {
            // A sunflower spiral: even spacing out to about 100 m.
            const float r = 3.0f + 3.2f * std::sqrt(static_cast<float>(i));
            // Each spawn turns about 137.5 degrees further than the last. With n = 1000 the last
            // radius is 3 + 3.2 * sqrt(999), about 104 m, still inside the floor's 130 m half
            // width.
            const float a = static_cast<float>(i) * 2.39996f;
            lp::Entity* e = brawler.spawn({r * std::cos(a), 0, r * std::sin(a)}, lp::Quat(1, 0, 0, 0));
            if (auto* b = e->get<En_Musuh_Movement>()) brains.push_back(b);
        }
        // The spawned brawlers get one frame before they are targeted and woken.
        engine.frame(1.0f / 60);
        for (auto* b : brains) {
            b->Pos_Target = player;
            b->v_Active();
        }
        float t = 0;
        auto step = [&] {
            t += 1.0f / 60;
            // A 6 m circle at 0.5 rad/s is 3 m/s, one lap in about 12.6 s. The player is moved
            // before the frame runs, so the enemies chase this frame's position.
            player->set_position({6 * std::cos(t * 0.5f), 0, 6 * std::sin(t * 0.5f)});
            engine.frame(1.0f / 60);
        };
        // Two simulated seconds untimed, so the measured frames start with the chase under way. t
        // carries on into the timed loop without a jump.
        for (int i = 0; i < 120; ++i) step();
        for (auto _ : state) step();
        int attacking = 0;
        // A snapshot after the last frame, not an average over the run.
        for (auto* b : brains) attacking += b->IsAttack;
        state.counters["enemies"] = n;
        state.counters["attacking"] = attacking;
    }
    // The engine was destroyed at the end of the block above, so its entities had a progress store
    // for their whole life. The global pointer is cleared before store itself goes.
    lp::set_progress(nullptr);
}
BENCHMARK(BM_EnemiesChasing)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GameFrameArenaFight(benchmark::State& state) {
    GameBench game;
    if (!game.loaded()) {
        state.SkipWithError("Game.json did not load");
        return;
    }
    if (KolvekDevKontrol3D::instance) KolvekDevKontrol3D::instance->v_PindahLokasi({186, 3.6, 74});
    auto brains = game.engine().scene().find_all<En_Musuh_Movement>();
    game.run(10);
    for (auto* b : brains) {
        // Without a player the fighters are still woken, only with no target set here. The target
        // goes in before v_Active, as in the benchmark above.
        if (KolvekDevKontrol3D::instance) b->Pos_Target = &KolvekDevKontrol3D::instance->entity();
        b->v_Active();
    }
    // Two simulated seconds for the fighters to close in before timing starts.
    game.run(120);
    for (auto _ : state) game.engine().frame(1.0f / 60);
    state.counters["enemies"] = static_cast<double>(brains.size());
}
BENCHMARK(BM_GameFrameArenaFight)->Unit(benchmark::kMicrosecond);

} // namespace
